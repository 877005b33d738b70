/*
 * Looks up fonts in Apple Type Services and reads their names, metrics and files. A lookup turns a
 * name into a numeric reference, which the wrapper keeps and passes back to ATS on each later
 * question. The small helpers take the ATS function's name as text, so one body serves both kinds
 * of lookup, name and metrics.
 */
#include "wrappers/cocoa/text/ATSFont.h"

#include "platform/carbon/ATSFont.h"
#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/System.h"
#include "wrappers/core/FSRef.h"
#include "wrappers/core/FileManager.h"

namespace ATSForFonts {

namespace {

constexpr const char* kCarbon = "Carbon.framework";

// F is the C signature to call through. It has to match the named function exactly, as the
// compiler cannot check a function bound by its name.
template <typename F>
F* atsFunction(const char* name) {
    return framework::System::BindFunction<F>(name, kCarbon);
}

using FindFunction = ::ATSFontRef(::CFStringRef, ::ATSOptionFlags);
using NameFunction = OSStatus(::ATSFontRef, ::ATSOptionFlags, ::CFStringRef*);
using MetricsFunction = OSStatus(::ATSFontRef, ::ATSOptionFlags, ATSFontMetrics*);

framework::Ref<ATSFont> found(const char* function, const framework::String& name) {
    auto find = atsFunction<FindFunction>(function);
    framework::CFStringRef native(name);
    ::ATSFontRef reference = find(native, kATSOptionFlagsDefault);
    // ATS reports an unknown name as kInvalidFont, which becomes nil here, so a font that was
    // found never wraps that value.
    return reference == kInvalidFont ? nullptr : framework::New<ATSFont>(reference);
}

framework::String nameOf(const ATSFont& font, const char* function) {
    // Tested before the function is bound, so a wrapper without a font answers "" even where ATS
    // lacks the function.
    if (font.Operator_Convert() == kInvalidFont) return "";
    auto get = atsFunction<NameFunction>(function);
    ::CFStringRef answer = nullptr;
    if (get(font.Operator_Convert(), kATSOptionFlagsDefault, &answer) != noErr) return "";
    CoreFoundation::Owned<::CFStringRef> name(answer);  // a new string: ours to release
    return framework::StringFromCFString(name.get());
}

ATSFontMetrics metricsOf(const ATSFont& font, const char* function) {
    // Unlike nameOf, this has no test for a missing font: ATS is asked, its status is ignored and
    // the zeroed record comes back if nothing was written.
    auto get = atsFunction<MetricsFunction>(function);
    ATSFontMetrics metrics{};
    get(font.Operator_Convert(), kATSOptionFlagsDefault, &metrics);  // an error leaves the record as it was
    return metrics;
}

}  // namespace

// The wrapper's record is the platform's, so ATS writes into it directly.
static_assert(sizeof(ATSFontMetrics) == sizeof(::ATSFontMetrics));

framework::Ref<ATSFont> ATSFont::FindFromName(const framework::String& name) { return found("ATSFontFindFromName", name); }

framework::Ref<ATSFont> ATSFont::FindFromPostScriptName(const framework::String& name) {
    return found("ATSFontFindFromPostScriptName", name);
}

framework::String ATSFont::Name() const { return nameOf(*this, "ATSFontGetName"); }

framework::String ATSFont::PostScriptName() const { return nameOf(*this, "ATSFontGetPostScriptName"); }

ATSFontMetrics ATSFont::HorizontalMetrics() const { return metricsOf(*this, "ATSFontGetHorizontalMetrics"); }

ATSFontMetrics ATSFont::VerticalMetrics() const { return metricsOf(*this, "ATSFontGetVerticalMetrics"); }

framework::Ref<framework::FolderItem> ATSFont::File() const {
    // Each availability test runs once, at the first call, and its answer is kept for the run.
    static const bool byReference = framework::System::IsFunctionAvailable("ATSFontGetFileReference", kCarbon);
    static const bool bySpecification = framework::System::IsFunctionAvailable("ATSFontGetFileSpecification", kCarbon);
    if (byReference) {
        auto reference = framework::New<FileManager::FSRef>();
        auto get = atsFunction<OSStatus(::ATSFontRef, ::FSRef*)>("ATSFontGetFileReference");
        // ATS writes straight into the bytes owned by the FSRef wrapper, so the wrapper has to be
        // created first and stay alive during the call.
        auto* bytes = reinterpret_cast<::FSRef*>(reference->Operator_Convert()->Data());
        // A failure here is final: the older FSSpec route below serves only systems without the
        // FSRef function, not as a second try.
        if (get(Operator_Convert(), bytes) != noErr) return nullptr;
        return FileManager::FolderItemFromFSRef(reference);
    }
    if (bySpecification) {
        ::FSSpec specification{};
        auto get = atsFunction<OSStatus(::ATSFontRef, ::FSSpec*)>("ATSFontGetFileSpecification");
        if (get(Operator_Convert(), &specification) != noErr) return nullptr;
        return FileManager::FolderItemFromFSSpec(specification);
    }
    return nullptr;
}

}  // namespace ATSForFonts

/*
 * Wraps AppKit's NSImage: building it from files, data, pasteboards, URLs and pictures, converting
 * it back to Quartz images and pictures, drawing it, and managing its representations, size and
 * names. Pictures pass through a CGImage in both directions. The constructors raise on an absent
 * object argument, whereas the picture conversions and the lookups by name answer nil. Drawing
 * needs a current graphics context, such as the one LockFocus sets up, and is skipped without one.
 * Sizes given as double are narrowed to single precision before they reach the platform.
 */
#include "wrappers/cocoa/graphics/NSImage.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/cocoa/graphics/NSImageRep.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/FileManager.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/PointerSupport.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/coregraphics/CGImage.h"

namespace Cocoa {

using framework::Ref;
using framework::String;
using framework::gui::Picture;
using objc::Id;

namespace {
// Runs during static initialisation, like the registration of the other wrappers; the value itself
// is not read here.
const bool registered = RegisterWrapper<NSImage>("NSImage");

// The constructors name the absent argument in their message.
void requireArgument(bool present, const char* kind) {
    // The kind is spliced into the text: "CGImage" gives "NSImage.Constructor: CGImage argument
    // cannot be nil."
    if (!present) throw framework::NilObjectException(String("NSImage.Constructor: ") + kind + " argument cannot be nil.");
}

// There are two ways to have nothing: a nil reference, and a wrapper whose native object is nil.
// Both must count as absent, because the constructors go on to send the wrapper's id.
bool present(const NSObject* wrapper) { return wrapper && wrapper->Operator_Compare(nullptr) != 0; }

// Folds two failures, no wrapper at all and a wrapper around a null image, into one nil, so
// callers need a single test.
Ref<CoreGraphics::CGImage> quartzImageOf(const Ref<Picture>& pic) {
    auto image = CoreGraphics::CGImage::NewCGImage(pic);
    return image && !image->IsNULL() ? image : nullptr;
}

// Rounds to single precision even where CGFloat is a double: 0.1 is sent as about 0.10000000149,
// and 16777217 as 16777216. Do not expect a size set through here to read back exactly.
objc::CGFloat narrowed(double value) { return static_cast<float>(value); }
}  // namespace

// Looked up on every call: the class keeps no reference of its own.
objc::ClassRef NSImage::ClassRef() { return NSClassFromString("NSImage"); }

void NSImage::Constructor(const Ref<CoreGraphics::CGImage>& image, NSSize size) {
    requireArgument(image && !image->IsNULL(), "CGImage");
    Initialise("initWithCGImage:size:", image->Reference(), size);
}

void NSImage::Constructor(NSSize size) { Initialise("initWithSize:", size); }

void NSImage::Constructor(const Ref<framework::FolderItem>& file) {
    requireArgument(file != nullptr, "Folderitem");
    // The path must outlive the Initialise call, which receives only the raw pointer; the Owned
    // local releases it on return, also when something raises.
    objc::Owned path = objc::toNSString(FileManager::POSIXPath(file));
    Initialise("initWithContentsOfFile:", path.get());
}

void NSImage::Constructor(const Ref<NSData>& data) {
    // The test has to come before data->id(), which would otherwise be called through a nil
    // reference. The pasteboard and URL constructors keep the same order.
    requireArgument(present(data.get()), "NSData");
    Initialise("initWithData:", data->id());
}

void NSImage::Constructor(const Ref<NSPasteboard>& pasteboard) {
    requireArgument(present(pasteboard.get()), "NSPasteboard");
    Initialise("initWithPasteboard:", pasteboard->id());
}

void NSImage::Constructor(const Ref<NSURL>& url) {
    requireArgument(present(url.get()), "NSURL");
    Initialise("initWithContentsOfURL:", url->id());
}

void NSImage::Constructor(const Ref<Picture>& pic) {
    // The picture is converted first and the result is tested, not pic itself. A picture that
    // yields no Quartz image is therefore reported as a nil Picture argument.
    auto image = quartzImageOf(pic);
    requireArgument(image != nullptr, "Picture");
    // A zero size tells AppKit to take the size from the pixel dimensions of the CGImage.
    Constructor(image, NSSize{0, 0});
}

void NSImage::Constructor(uint32_t iconRef) { Initialise("initWithIconRef:", iconRef); }

Ref<NSImage> NSImage::Copy() const {
    // Copying returns an object the caller already owns, hence true: the wrapper takes over that
    // reference. Passing false, as for borrowed objects elsewhere, would add a second one and leak
    // the copy. The cast gives the nil zone a pointer type, since a bare nullptr has a type of its
    // own.
    return framework::New<NSImage>(objc::send<Id>(Operator_Convert(), "copyWithZone:", static_cast<void*>(nullptr)), true);
}

// Answers nil when no Quartz image can be made, where Constructor with the same picture raises.
Ref<NSImage> NSImage::CreateFromPicture(const Ref<Picture>& pic) {
    auto image = quartzImageOf(pic);
    return image ? image->MakeNSImage() : nullptr;
}

Ref<NSImage> NSImage::CreateWithPicture(const Ref<Picture>& pic) { return framework::New<NSImage>(pic); }

Ref<CoreGraphics::CGImage> NSImage::CGImageForProposedRect(NSRect& rect, const Ref<NSGraphicsContext>& context,
                                                         const Ref<NSDictionary>& hints) {
    // The rectangle goes by address because AppKit may write back the one it really used; this is
    // why the parameter is a non-const reference, and why a caller should not assume it is
    // unchanged. The returned image is borrowed, so it is wrapped with false.
    auto answer = objc::send<const void*>(Operator_Convert(), "CGImageForProposedRect:context:hints:", &rect,
                                          NativeOf(context.get()), NativeOf(hints.get()));
    return answer ? framework::New<CoreGraphics::CGImage>(answer, false) : nullptr;
}

Ref<CoreGraphics::CGImage> NSImage::MakeCGImage(double width, double height) {
    // Starts from the image's own size and replaces only the sides that are above zero. For a 200
    // by 100 image, (50, 0) proposes 50 by 100: the proportions are not kept, as they are in
    // SetSize.
    NSRect rect{{0, 0}, Size()};
    if (width > 0) rect.size.width = narrowed(width);
    if (height > 0) rect.size.height = narrowed(height);
    return CGImageForProposedRect(rect, nullptr, nullptr);
}

Ref<Picture> NSImage::MakePicture() {
    // Two zeros keep the image's own size as the proposed rectangle.
    auto image = MakeCGImage(0, 0);
    return image && !image->IsNULL() ? image->MakePicture() : nullptr;
}

Ref<Picture> NSImage::Operator_ConvertPicture() { return MakePicture(); }

void NSImage::Operator_Convert(const Ref<Picture>& pic) {
    Release();
    // Cleared before Constructor runs, because that raises for a picture without a Quartz image.
    // The wrapper is then one of nothing rather than one still pointing at the image it has let
    // go; the former image is not restored.
    m_id = nullptr;
    Constructor(pic);
}

// The variant holds a picture, not this wrapper, and each call converts again. The const_cast is
// needed only because the conversion is not declared const.
framework::Variant NSImage::VariantValue() const { return framework::Variant(const_cast<NSImage*>(this)->Operator_ConvertPicture()); }

Ref<NSData> NSImage::TIFFRepresentation() {
    // The platform never returns from encoding an empty image without representations.
    if (Size().width == 0 && Size().height == 0 && Representations().empty()) return nullptr;
    return WrapUnowned<NSData>(objc::send<Id>(Operator_Convert(), "TIFFRepresentation"));
}

Ref<NSData> NSImage::TIFFRepresentation(uint32_t compression, float factor) {
    // The same guard as in the overload without arguments, and needed for the same endless
    // encoding. The representations come last in the test, so the costly wrapping of each one
    // happens only for an image of zero size.
    if (Size().width == 0 && Size().height == 0 && Representations().empty()) return nullptr;
    return WrapUnowned<NSData>(objc::send<Id>(Operator_Convert(), "TIFFRepresentationUsingCompression:factor:",
                                              objc::NSUInteger{compression}, objc::CGFloat{factor}));
}

std::vector<String> NSImage::TypeList(const char* selector) {
    Id answer = objc::send<Id>(ClassRef(), selector);
    // The array is borrowed and wrapped only for this expression; the strings are converted out of
    // it before the temporary goes. A nil answer gives an empty list.
    return answer ? NSArray(answer, false).Operator_ConvertStrings() : std::vector<String>{};
}

std::vector<String> NSImage::ImageFileTypes() { return TypeList("imageFileTypes"); }
std::vector<String> NSImage::ImageTypes() { return TypeList("imageTypes"); }
std::vector<String> NSImage::ImageUnfilteredFileTypes() { return TypeList("imageUnfilteredFileTypes"); }
std::vector<String> NSImage::ImageUnfilteredPasteboardTypes() { return TypeList("imageUnfilteredPasteboardTypes"); }
std::vector<String> NSImage::ImageUnfilteredTypes() { return TypeList("imageUnfilteredTypes"); }
std::vector<String> NSImage::PasteboardTypes() { return TypeList("imagePasteboardTypes"); }

bool NSImage::CanInitWithPasteboard(const Ref<NSPasteboard>& pasteboard) {
    return FromBOOL(objc::send<objc::BOOL>(ClassRef(), "canInitWithPasteboard:", NativeOf(pasteboard.get())));
}

// Drawing.

void NSImage::Draw(NSPoint point, NSComposite operation, double fraction) {
    // AppKit takes an empty source rectangle to mean the whole image.
    Draw(point, NSRect{}, operation, fraction);
}

// Drawing without a current context crashes the platform: the members send nothing then.
void NSImage::Draw(NSPoint point, NSRect fromRect, NSComposite operation, double fraction) {
    if (!NSGraphicsContext::HasCurrentContext()) return;
    objc::send(Operator_Convert(), "drawAtPoint:fromRect:operation:fraction:", point, fromRect,
               objc::NSUInteger(uint32_t(operation)), narrowed(fraction));
}

void NSImage::Draw(NSRect fromRect, NSRect inRect, NSComposite operation, double fraction) {
    if (!NSGraphicsContext::HasCurrentContext()) return;
    // Mind the order: this method takes the source rectangle first and the destination second,
    // while the selector wants the destination first. Both have the same type, so the compiler
    // would not notice a swap.
    objc::send(Operator_Convert(), "drawInRect:fromRect:operation:fraction:", inRect, fromRect,
               objc::NSUInteger(uint32_t(operation)), narrowed(fraction));
}

void NSImage::Draw(NSRect fromRect, NSRect inRect, NSComposite operation, float fraction, bool respectFlipped,
                   const Ref<NSDictionary>& hints) {
    if (!NSGraphicsContext::HasCurrentContext()) return;
    // The rectangles change places here too. The fraction is already a float, so it widens without
    // loss and needs no narrowing.
    objc::send(Operator_Convert(), "drawInRect:fromRect:operation:fraction:respectFlipped:hints:", inRect, fromRect,
               objc::NSUInteger(uint32_t(operation)), objc::CGFloat{fraction}, ToBOOL(respectFlipped), NativeOf(hints.get()));
}

bool NSImage::HitTest(NSRect testRect, NSRect imageRect, const Ref<NSGraphicsContext>& context,
                      const Ref<NSDictionary>& hints, bool flipped) {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "hitTestRect:withImageDestinationRect:context:hints:flipped:",
                                           testRect, imageRect, NativeOf(context.get()), NativeOf(hints.get()),
                                           ToBOOL(flipped)));
}

// Makes the image the target of drawing, so that a current context exists until UnlockFocus. Every
// lock needs its unlock, or later drawing on the thread lands in the wrong place.
void NSImage::LockFocus() { objc::send(Operator_Convert(), "lockFocus"); }

void NSImage::LockFocusFlipped(bool flipped) {
    // The selector arrived with Mac OS X 10.6, and sending it earlier would raise. Nothing is
    // locked on an older system, so there is no lock for UnlockFocus to undo.
    if (SystemVersion::IsAtLeast10_6()) objc::send(Operator_Convert(), "lockFocusFlipped:", ToBOOL(flipped));
}

void NSImage::UnlockFocus() { objc::send(Operator_Convert(), "unlockFocus"); }
void NSImage::Recache() { objc::send(Operator_Convert(), "recache"); }
void NSImage::CancelIncrementalLoad() { objc::send(Operator_Convert(), "cancelIncrementalLoad"); }

// Representations.

void NSImage::AddRepresentation(const Ref<NSImageRep>& rep) {
    objc::send(Operator_Convert(), "addRepresentation:", NativeOf(rep.get()));
}

void NSImage::AddRepresentations(const std::vector<Ref<NSImageRep>>& reps) {
    // All entries are checked before anything is sent, so a single nil in the list raises and
    // leaves the image without any of the others.
    for (const auto& rep : reps)
        if (!rep) throw framework::NilObjectException("");
    // Building from the iterator range converts each reference to one of the base class; a vector
    // of NSImageRep references does not convert to a vector of NSObject references by itself.
    auto array = NSArray::CreateWithObjects(std::vector<Ref<NSObject>>(reps.begin(), reps.end()));
    if (!array) throw framework::NilObjectException("");
    objc::send(Operator_Convert(), "addRepresentations:", array->id());
}

void NSImage::RemoveRepresentation(const Ref<NSImageRep>& rep) {
    objc::send(Operator_Convert(), "removeRepresentation:", NativeOf(rep.get()));
}

// Builds new wrappers on every call, so two calls return different references to the same native
// representations. Each is a plain NSImageRep, even if the native object belongs to a subclass
// such as a bitmap.
std::vector<Ref<NSImageRep>> NSImage::Representations() const {
    std::vector<Ref<NSImageRep>> reps;
    Id answer = objc::send<Id>(Operator_Convert(), "representations");
    if (!answer) return reps;
    NSArray array(answer, false);
    auto count = static_cast<uint32_t>(array.Count());
    // The count and the block of native pointers are both taken before the loop, so its bounds
    // stay fixed although the yield at the end of each round lets other threads run.
    auto block = array.ValuesArray(NSMakeRange(0, count));
    for (uint32_t i = 0; i < count; ++i) {
        // The pointers in the block are borrowed; with false each wrapper takes its own reference
        // and can outlive the array.
        reps.push_back(framework::New<NSImageRep>(objc::as_id(PointerSupport::PtrAtIndex(block, int32_t(i))), false));
        framework::YieldToScheduler();
    }
    return reps;
}

Ref<NSImageRep> NSImage::BestRepresentation(NSRect rect, const Ref<NSGraphicsContext>& context, const Ref<NSDictionary>& hints) {
    return WrapUnowned<NSImageRep>(objc::send<Id>(Operator_Convert(), "bestRepresentationForRect:context:hints:", rect,
                                                  NativeOf(context.get()), NativeOf(hints.get())));
}

// Sizes. A side of zero has no aspect ratio: the size then stays as it is.

void NSImage::SetSize(double width, double height) {
    // A side given as zero is worked out from the present proportions. For an image of 200 by 100
    // the ratio is 2: (50, 0) gives 50 by 25, and (0, 50) gives 100 by 50. Two sides above zero
    // are set as they are, even if that distorts the image.
    NSSize current = Size();
    if (width == 0 && height == 0) return Size(current);
    // Keeps the division below from feeding a useless ratio into the result when a side has to be
    // derived.
    if ((width == 0 || height == 0) && (current.width == 0 || current.height == 0)) return;
    // Also computed when both sides are given, and may then be infinite or not a number for an
    // image of zero height; neither branch below uses it in that case.
    double ratio = current.width / current.height;
    double newWidth = width, newHeight = height;
    if (width == 0) newWidth = ratio * height;
    else if (height == 0) newHeight = width / ratio;
    Size(NSSize{narrowed(newWidth), narrowed(newHeight)});
}

void NSImage::SetMaxSize(double maxSize) {
    // Zero or a negative maximum is ignored instead of shrinking the image to nothing or turning
    // its sides negative.
    if (maxSize <= 0) return;
    NSSize current = Size();
    if (current.width == 0 || current.height == 0) return;
    if (current.width < maxSize && current.height < maxSize) return Size(current);
    // Once either side reaches the maximum, both scale by the smaller factor, so neither ends above it.
    double scale = std::min(maxSize / current.width, maxSize / current.height);
    // At 400 by 200 with a maximum of 100 the factors are 0.25 and 0.5; the smaller gives 100 by
    // 50. At least one side is at or above the maximum here, so the factor is at most 1 and the
    // image is not enlarged.
    Size(NSSize{narrowed(current.width * scale), narrowed(current.height * scale)});
}

// Properties.

String NSImage::AccessibilityDescription() const { return objc::toString(objc::send<Id>(Operator_Convert(), "accessibilityDescription")); }
void NSImage::AccessibilityDescription(const String& description) {
    // The temporary string lives until the end of the full statement, so its raw pointer stays
    // good throughout the send. Storing the result of get() in a variable first would leave it
    // dangling.
    objc::send(Operator_Convert(), "setAccessibilityDescription:", objc::toNSString(description).get());
}
NSRect NSImage::AlignmentRect() const { return objc::send<NSRect>(Operator_Convert(), "alignmentRect"); }
void NSImage::AlignmentRect(NSRect rect) { objc::send(Operator_Convert(), "setAlignmentRect:", rect); }
Ref<NSColor> NSImage::BackgroundColor() const { return WrapUnowned<NSColor>(objc::send<Id>(Operator_Convert(), "backgroundColor")); }
void NSImage::BackgroundColor(const Ref<NSColor>& color) { objc::send(Operator_Convert(), "setBackgroundColor:", NativeOf(color.get())); }
NSImage::NSCacheMode NSImage::CacheMode() const {
    return static_cast<NSCacheMode>(objc::send<objc::NSUInteger>(Operator_Convert(), "cacheMode"));
}
void NSImage::CacheMode(NSCacheMode mode) { objc::send(Operator_Convert(), "setCacheMode:", objc::NSUInteger(uint32_t(mode))); }
bool NSImage::MatchesOnMultipleResolution() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "matchesOnMultipleResolution")); }
void NSImage::MatchesOnMultipleResolution(bool matches) {
    objc::send(Operator_Convert(), "setMatchesOnMultipleResolution:", ToBOOL(matches));
}
String NSImage::Name() const { return objc::toString(objc::send<Id>(Operator_Convert(), "name")); }
// AppKit answers NO when another image already holds the name. That answer is dropped here, so a
// caller who depends on the name should read it back.
void NSImage::Name(const String& name) { objc::send<objc::BOOL>(Operator_Convert(), "setName:", objc::toNSString(name).get()); }
bool NSImage::PrefersColorMatch() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "prefersColorMatch")); }
void NSImage::PrefersColorMatch(bool prefers) { objc::send(Operator_Convert(), "setPrefersColorMatch:", ToBOOL(prefers)); }
NSSize NSImage::Size() const { return objc::send<NSSize>(Operator_Convert(), "size"); }
void NSImage::Size(NSSize size) { objc::send(Operator_Convert(), "setSize:", size); }
bool NSImage::Template() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isTemplate")); }
void NSImage::Template(bool isTemplate) { objc::send(Operator_Convert(), "setTemplate:", ToBOOL(isTemplate)); }
bool NSImage::UsesEPSOnResolutionMismatch() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "usesEPSOnResolutionMismatch"));
}
void NSImage::UsesEPSOnResolutionMismatch(bool uses) {
    objc::send(Operator_Convert(), "setUsesEPSOnResolutionMismatch:", ToBOOL(uses));
}
bool NSImage::Valid() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isValid")); }

// Named images.

Ref<NSImage> NSImage::LoadByName(const String& name) {
    // The platform logs at length for the empty name and finds nothing: nothing is asked.
    if (name.IsEmpty()) return nullptr;
    // AppKit may hand the same cached image to everyone who asks for a name. Changing its size or
    // template flag shows wherever it is used; Copy gives one that can be changed freely.
    return WrapUnowned<NSImage>(objc::send<Id>(ClassRef(), "imageNamed:", objc::toNSString(name).get()));
}

// Takes the name of an exported constant, not an image name, and looks up the string the constant
// holds. If that comes back empty, LoadByName answers nil without asking the platform.
Ref<NSImage> NSImage::LoadByNameWithSymbolResolution(const String& symbolName) { return LoadByName(StringConstant(symbolName)); }

// For a list entry X this defines two methods: NSImageNameX(), which reads the constant of that
// name, and X(), which loads the image it names. The constant is resolved at run time because its
// value need not equal its symbol.
#define CORVANE_NSIMAGE_GETTERS(name)                                                          \
    Ref<NSImage> NSImage::name() { return LoadByName(NSImageName##name()); }                   \
    String NSImage::NSImageName##name() { return StringConstant("NSImageName" #name); }
// The list macro applies the getter macro to its entries, so the names are kept in one place. The
// hint list that follows works alike: an entry X there yields HintX() and NSImageHintX().
CORVANE_NSIMAGE_NAMES(CORVANE_NSIMAGE_GETTERS)
#undef CORVANE_NSIMAGE_GETTERS
#define CORVANE_NSIMAGE_HINT_GETTERS(name)                                                     \
    Ref<NSImage> NSImage::Hint##name() { return LoadByName(NSImageHint##name()); }             \
    String NSImage::NSImageHint##name() { return StringConstant("NSImageHint" #name); }
CORVANE_NSIMAGE_HINTS(CORVANE_NSIMAGE_HINT_GETTERS)
#undef CORVANE_NSIMAGE_HINT_GETTERS

}  // namespace Cocoa

/*
 * Turns C++ calls into Objective-C messages to native bundles, and the answers into framework
 * strings, wrappers, folder items or vectors. String arguments become owned native strings that
 * stay in locals until the answer has been converted, because only raw pointers go into a message.
 * Simple text and URL getters pass through the private text and url helpers, while lists pass
 * through strings and wrappers. Folder items come from URL answers, by way of getDirectory or its
 * quieter twin bundleDirectory. The class reference is the only state kept between calls here, so
 * answers follow what the platform says at the time.
 */
#include "wrappers/cocoa/bundles/NSBundle.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/text/NSAttributedString.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/FileManager.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/corefoundation/CFURL.h"

namespace Cocoa {

namespace {

// Initialising a namespace-scope constant is what makes the registration call run, during static
// initialisation and without anyone calling into this file.
const bool registered = RegisterWrapper<NSBundle>("NSBundle");

using framework::FolderItem;
using framework::Ref;
using framework::String;
using objc::Id;

// A URL argument: its object when it holds one, else nil.
Id urlArgument(const Ref<NSURL>& url) { return url && url->Operator_Compare(nullptr) != 0 ? url->id() : nullptr; }

// Each element of a native array in a new wrapper that holds its own reference; none for nil.
template <typename Wrapper>
std::vector<Ref<Wrapper>> wrappers(Id array) {
    // A nil array needs no test of its own: a message to nil answers 0, so the loop is skipped and
    // the empty vector goes back.
    std::vector<Ref<Wrapper>> result;
    // The count is read once, so the array must not shrink while the loop yields; objectAtIndex:
    // raises an exception for an index past the end.
    auto count = objc::send<objc::NSUInteger>(array, "count");
    for (objc::NSUInteger i = 0; i < count; ++i) {
        framework::YieldToScheduler();
        // The false says that the reference is not handed over: objectAtIndex: only lends the
        // element, so the wrapper must take its own. The constructors below pass true instead,
        // because alloc and init give a reference that is already owned.
        result.push_back(framework::New<Wrapper>(objc::send<Id>(array, "objectAtIndex:", i), false));
    }
    return result;
}

// The temporary NSArray wrapper lives until the end of the full expression, long enough for the
// conversion; the returned strings do not depend on it. Nil is caught first, so no wrapper is made
// around it.
std::vector<String> strings(Id array) {
    return array ? framework::New<NSArray>(array, false)->Operator_ConvertStrings() : std::vector<String>();
}

// A string argument that is left out when empty.
objc::Owned optionalString(const String& text) { return text.LenB() > 0 ? objc::toNSString(text) : objc::Owned(); }

// A list argument; an empty one goes as nil.
Ref<NSArray> listArgument(const std::vector<String>& values) {
    // The caller must keep the returned Ref in a local until its message has been sent, since
    // NativeOf passes on only the raw native pointer.
    return values.empty() ? nullptr : framework::New<NSArray>(values);
}

// The answer is a borrowed object, so a reference is held across the conversion and dropped when
// held leaves scope. By then the text has been built as a framework string.
String textOf(Id answer) {
    objc::Owned held = objc::retained(answer);
    return objc::toString(held.get());
}

// Gives the class as a plain object, so that class methods can be sent through the same send call
// as instance methods. It looks the name up at each call, unlike ClassRef, which keeps its first
// answer.
Id classNamed(const char* name) { return objc::as_id(NSClassFromString(name)); }

}  // namespace

// The local static is filled at the first call, and C++ makes that initialisation thread-safe.
// Whatever the first lookup gives is kept for the life of the process, a null included.
objc::ClassRef NSBundle::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSBundle");
    return cls;
}

// The selector must name a method that takes no argument and answers an NSString or nil; the type
// is not checked, as send trusts its template argument.
String NSBundle::text(const char* selector) const { return textOf(objc::send<Id>(id(), selector)); }

// The selector must name a method without arguments that answers an NSURL or nil. Such getters
// lend their result, hence WrapUnowned.
Ref<NSURL> NSBundle::url(const char* selector) const { return WrapUnowned<NSURL>(objc::send<Id>(id(), selector)); }

// Construction and finding

void NSBundle::Constructor(const String& path) {
    // Held in a local because the initialiser receives only the raw pointer, and the string must
    // outlive that message.
    objc::Owned nativePath = objc::toNSString(path);
    Id allocated = Allocate(String("NSBundle"));
    // What the initialiser answers is stored, not the allocated object: an Objective-C initialiser
    // may return another object or nil. The true hands over the reference that came with alloc and
    // init.
    NSObject::Constructor(InitializeWith(allocated, "initWithPath:", nativePath.get()), true);
}

// The nil test comes before the path is asked for, so a nil item throws with nothing allocated.
// Otherwise the POSIX path goes to the string overload, which does the actual work; that call is
// virtual, so an override of the string overload also serves files.
void NSBundle::Constructor(const Ref<FolderItem>& file) {
    if (!file) throw framework::NilObjectException("NSBundle.Constructor: Folderitem is Nil");
    Constructor(FileManager::POSIXPath(file));
}

void NSBundle::Constructor(const Ref<NSURL>& url) {
    // initWithURL: does not exist before 10.6, and sending it there would raise an
    // unrecognised-selector exception. Returning here happens before anything is allocated or
    // stored.
    if (!SystemVersion::IsAtLeast10_6()) return;
    Id allocated = Allocate(String("NSBundle"));
    NSObject::Constructor(InitializeWith(allocated, "initWithURL:", urlArgument(url)), true);
}

Ref<NSBundle> NSBundle::MainBundle() {
    if (!SystemVersion::IsAtLeast10_6()) return nullptr;
    return WrapUnowned<NSBundle>(objc::send<Id>(classNamed("NSBundle"), "mainBundle"));
}

// The vector holds newly made wrappers at each call, so two calls give different wrapper objects
// for the same native bundles.
std::vector<Ref<NSBundle>> NSBundle::AllBundles() { return wrappers<NSBundle>(objc::send<Id>(ClassRef(), "allBundles")); }

std::vector<Ref<NSBundle>> NSBundle::AllFrameworks() {
    return wrappers<NSBundle>(objc::send<Id>(ClassRef(), "allFrameworks"));
}

Ref<NSBundle> NSBundle::LoadFromPath(const String& path) {
    objc::Owned nativePath = objc::toNSString(path);
    return WrapUnowned<NSBundle>(objc::send<Id>(classNamed("NSBundle"), "bundleWithPath:", nativePath.get()));
}

// A nil item gives nil here, whereas the constructor that takes a folder item throws for it.
Ref<NSBundle> NSBundle::LoadFromFile(const Ref<FolderItem>& file) {
    return file ? LoadFromPath(FileManager::POSIXPath(file)) : nullptr;
}

Ref<NSBundle> NSBundle::LoadFromURL(const Ref<NSURL>& url) {
    return WrapUnowned<NSBundle>(objc::send<Id>(ClassRef(), "bundleWithURL:", urlArgument(url)));
}

Ref<NSBundle> NSBundle::LoadFromIdentifier(const String& identifier) {
    objc::Owned nativeIdentifier = objc::toNSString(identifier);
    return WrapUnowned<NSBundle>(objc::send<Id>(classNamed("NSBundle"), "bundleWithIdentifier:", nativeIdentifier.get()));
}

// The name is first resolved to a class by the runtime, which knows only classes whose code is
// already loaded. An unknown name reaches bundleForClass: as Nil.
Ref<NSBundle> NSBundle::LoadFromClass(const String& className) {
    return WrapUnowned<NSBundle>(objc::send<Id>(ClassRef(), "bundleForClass:", NSClassFromString(className)));
}

// The bundle and its executable

String NSBundle::BundleIdentifier() const { return text("bundleIdentifier"); }
String NSBundle::BundlePath() const { return text("bundlePath"); }
// The system version is tested before the message goes out, because the bundleURL selector is
// unknown to systems before 10.6. The other getters with such a test follow the same order.
Ref<NSURL> NSBundle::BundleURL() const { return SystemVersion::IsAtLeast10_6() ? url("bundleURL") : nullptr; }
String NSBundle::ExecutablePath() const { return text("executablePath"); }
Ref<NSURL> NSBundle::ExecutableURL() const { return url("executableURL"); }
// ExecutableURL is virtual, so a subclass that overrides it changes this item as well. A nil URL
// passes through getDirectory and comes out as a nil item.
Ref<FolderItem> NSBundle::ExecutableFile() const { return getDirectory(ExecutableURL()); }

std::vector<Ref<NSNumber>> NSBundle::ExecutableArchitectures() const {
    // The numbers carry the codes listed in NSBundleExecutableArchitecture: an element of value
    // 16777223, for example, is 0x01000007 and so matches the X86_64 entry.
    return wrappers<NSNumber>(objc::send<Id>(id(), "executableArchitectures"));
}

// Localisations and information

String NSBundle::DevelopmentLocalization() const { return text("developmentLocalization"); }
std::vector<String> NSBundle::Localizations() const { return strings(objc::send<Id>(id(), "localizations")); }

std::vector<String> NSBundle::PreferredLocalizations() const {
    return strings(objc::send<Id>(id(), "preferredLocalizations"));
}

std::vector<String> NSBundle::PreferredLocalizations(const std::vector<String>& localizations) {
    // The Ref keeps the native array alive until the message has returned and its answer has been
    // converted.
    Ref<NSArray> list = listArgument(localizations);
    return strings(objc::send<Id>(ClassRef(), "preferredLocalizationsFromArray:", NativeOf(list.get())));
}

std::vector<String> NSBundle::PreferredLocalizations(const std::vector<String>& localizations,
                                                     const std::vector<String>& preferences) {
    // Each list is turned into nil on its own, so an empty preferences list can go along with a
    // filled list of localisations, and the other way round.
    Ref<NSArray> list = listArgument(localizations), preferred = listArgument(preferences);
    return strings(objc::send<Id>(ClassRef(), "preferredLocalizationsFromArray:forPreferences:", NativeOf(list.get()),
                                  NativeOf(preferred.get())));
}

String NSBundle::LocalizedString(const String& key, const String& value, const String& table) const {
    // The key goes as a string even when it is empty, while value and table may be left out. A
    // caller therefore cannot tell the platform apart an empty default value from no default
    // value: both arrive as nil.
    objc::Owned nativeKey = objc::toNSString(key), nativeValue = optionalString(value), nativeTable = optionalString(table);
    return textOf(objc::send<Id>(id(), "localizedStringForKey:value:table:", nativeKey.get(), nativeValue.get(),
                                 nativeTable.get()));
}

Ref<NSAttributedString> NSBundle::ContextHelp(const String& key) const {
    objc::Owned nativeKey = objc::toNSString(key);
    return WrapUnowned<NSAttributedString>(objc::send<Id>(id(), "contextHelpForKey:", nativeKey.get()));
}

Ref<NSDictionary> NSBundle::InfoDictionary() const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(id(), "infoDictionary"));
}

Ref<NSDictionary> NSBundle::LocalizedInfoDictionary() const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(id(), "localizedInfoDictionary"));
}

Id NSBundle::ObjectForInfoDictionaryKey(const String& key) const {
    objc::Owned nativeKey = objc::toNSString(key);
    // An Info.plist value may be a string, number, date, array or dictionary, so the raw object is
    // returned and the caller must check its class before using it. A caller that keeps it must
    // retain it.
    return objc::send<Id>(id(), "objectForInfoDictionaryKey:", nativeKey.get());
}

// The name is a key for StringConstant, and the result is what that lookup gives, not the literal
// written here.
String NSBundle::NSLoadedClasses() const { return StringConstant("NSLoadedClasses"); }

// Code

objc::ClassRef NSBundle::PrincipalClass() const { return objc::send<objc::ClassRef>(id(), "principalClass"); }

// This is more than a lookup: classNamed: can make the platform load the bundle's code first, and
// so can principalClass above.
objc::ClassRef NSBundle::LoadClass(const String& className) const {
    objc::Owned name = objc::toNSString(className);
    return objc::send<objc::ClassRef>(id(), "classNamed:", name.get());
}

// YES is 1 and NO is 0, so the lowest bit alone decides: 1 & 1 gives true and 0 & 1 gives false.
// The mask ignores the higher bits of the returned value, and the other yes-or-no answers below
// are read in the same way.
bool NSBundle::Load() { return objc::send<objc::BOOL>(id(), "load") & 1; }
bool NSBundle::Unload() { return objc::send<objc::BOOL>(id(), "unload") & 1; }
bool NSBundle::IsLoaded() const { return objc::send<objc::BOOL>(id(), "isLoaded") & 1; }

// Shared by the two members that report errors. The selector must take exactly one argument, the
// address where the platform may store an error object, and must answer a BOOL.
bool NSBundle::withError(const char* selector, Ref<CoreFoundation::CFError>& error) {
    // Starting from nil lets the test below tell a reported error from an argument that the
    // platform left alone.
    Id reported = nullptr;
    bool done = objc::send<objc::BOOL>(id(), selector, &reported) & 1;
    // NSError and CFError are toll-free bridged, so the same object can be wrapped as a CFError.
    // The platform only lends it, hence false, which makes the wrapper take its own reference.
    if (reported) error = framework::New<CoreFoundation::CFError>(reported, false);
    // Success is the BOOL answer and not the absence of an error. After a call that answers YES
    // and reports nothing, error may still hold the object of an earlier failure, so callers
    // should look at the result first.
    return done;
}

bool NSBundle::LoadAndReturnError(Ref<CoreFoundation::CFError>& error) { return withError("loadAndReturnError:", error); }

bool NSBundle::PreflightAndReturnError(Ref<CoreFoundation::CFError>& error) {
    return withError("preflightAndReturnError:", error);
}

// Standard locations

Ref<FolderItem> NSBundle::getDirectory(const Ref<NSURL>& url) {
    // Two kinds of nil are caught: a missing wrapper, and a wrapper whose native object is nil,
    // which Operator_Compare reports as 0. The order matters, as the second test dereferences the
    // first.
    if (!url || url->Operator_Compare(nullptr) == 0) return nullptr;
    // The item is made from the whole URL text, scheme included, which is why the path type is
    // given as URL. It stands for exactly what the URL names; no parent folder is taken.
    return framework::New<FolderItem>(url->absoluteString(), FolderItem::PathTypeURL);
}

Ref<FolderItem> NSBundle::bundleDirectory(Id url) {
    if (!url) return nullptr;
    try {
        // NSURL and CFURL are toll-free bridged, so the raw object can be wrapped directly as a
        // CFURL. The wrapper takes its own reference to the lent URL. Both this step and the
        // creation of the item lie inside the try, so a failure in either gives nil.
        auto wrapped = framework::New<CoreFoundation::CFURL>(url, false);
        return framework::New<FolderItem>(wrapped->StringValue(), FolderItem::PathTypeURL);
    } catch (...) {
        return nullptr;  // a folder that cannot be reached is no folder
    }
}

Ref<FolderItem> NSBundle::_BundleDirectory() const { return bundleDirectory(objc::send<Id>(id(), "bundleURL")); }
Ref<FolderItem> NSBundle::_ResourcesDirectory() const { return bundleDirectory(objc::send<Id>(id(), "resourceURL")); }

// The version limit carries over from the URL: before 10.6 BundleURL gives nil, and getDirectory
// turns that into a nil item. The other folder members inherit any limit of their URL member in
// the same way.
Ref<FolderItem> NSBundle::BundleDirectory() const { return getDirectory(BundleURL()); }
String NSBundle::ResourcePath() const { return text("resourcePath"); }
Ref<NSURL> NSBundle::ResourceURL() const { return SystemVersion::IsAtLeast10_6() ? url("resourceURL") : nullptr; }
Ref<FolderItem> NSBundle::ResourcesDirectory() const { return getDirectory(ResourceURL()); }
String NSBundle::BuiltInPlugInsPath() const { return text("builtInPlugInsPath"); }
Ref<NSURL> NSBundle::BuiltInPlugInsURL() const { return url("builtInPlugInsURL"); }
Ref<FolderItem> NSBundle::BuiltInPlugInsDirectory() const { return getDirectory(BuiltInPlugInsURL()); }
String NSBundle::PrivateFrameworksPath() const { return text("privateFrameworksPath"); }

Ref<NSURL> NSBundle::PrivateFrameworksURL() const {
    return SystemVersion::IsAtLeast10_6() ? url("privateFrameworksURL") : nullptr;
}

Ref<FolderItem> NSBundle::PrivateFrameworksDirectory() const { return getDirectory(PrivateFrameworksURL()); }
String NSBundle::SharedFrameworksPath() const { return text("sharedFrameworksPath"); }

Ref<NSURL> NSBundle::SharedFrameworksURL() const {
    return SystemVersion::IsAtLeast10_6() ? url("sharedFrameworksURL") : nullptr;
}

Ref<FolderItem> NSBundle::SharedFrameworksDirectory() const { return getDirectory(SharedFrameworksURL()); }
String NSBundle::SharedSupportPath() const { return text("sharedSupportPath"); }
Ref<NSURL> NSBundle::SharedSupportURL() const { return SystemVersion::IsAtLeast10_6() ? url("sharedSupportURL") : nullptr; }
Ref<FolderItem> NSBundle::SharedSupportDirectory() const { return getDirectory(SharedSupportURL()); }

Ref<NSURL> NSBundle::AppStoreReceiptURL() const {
    return SystemVersion::IsAtLeast10_7() ? url("appStoreReceiptURL") : nullptr;
}

// The item is the one the receipt URL itself names, so it stands for the receipt and not for the
// folder around it.
Ref<FolderItem> NSBundle::AppStoreReceiptDirectory() const { return getDirectory(AppStoreReceiptURL()); }

// Resources

String NSBundle::PathForResource(const String& name, const String& type) const {
    // Unlike in LocalizedString, empty arguments are not replaced by nil here; both go through
    // toNSString as they are. The same holds for the other resource lookups.
    objc::Owned nativeName = objc::toNSString(name), nativeType = objc::toNSString(type);
    return textOf(objc::send<Id>(id(), "pathForResource:ofType:", nativeName.get(), nativeType.get()));
}

String NSBundle::PathForResource(const String& name, const String& type, const String& subdirectory) const {
    objc::Owned nativeName = objc::toNSString(name), nativeType = objc::toNSString(type),
                nativeSubdirectory = objc::toNSString(subdirectory);
    return textOf(objc::send<Id>(id(), "pathForResource:ofType:inDirectory:", nativeName.get(), nativeType.get(),
                                 nativeSubdirectory.get()));
}

String NSBundle::PathForResource(const String& name, const String& type, const String& subdirectory,
                                 const String& localization) const {
    objc::Owned nativeName = objc::toNSString(name), nativeType = objc::toNSString(type),
                nativeSubdirectory = objc::toNSString(subdirectory), nativeLocalization = objc::toNSString(localization);
    return textOf(objc::send<Id>(id(), "pathForResource:ofType:inDirectory:forLocalization:", nativeName.get(),
                                 nativeType.get(), nativeSubdirectory.get(), nativeLocalization.get()));
}

// Sends the same selector as the overload with a subdirectory, but to the class instead of an
// instance. The third argument then means the path of a bundle folder, not a folder inside this
// bundle.
String NSBundle::PathForResourceInBundle(const String& name, const String& type, const String& bundlePath) {
    objc::Owned nativeName = objc::toNSString(name), nativeType = objc::toNSString(type),
                nativePath = objc::toNSString(bundlePath);
    return textOf(objc::send<Id>(ClassRef(), "pathForResource:ofType:inDirectory:", nativeName.get(), nativeType.get(),
                                 nativePath.get()));
}

// Here too the class is the receiver, so inDirectory: takes a bundle path, whereas the instance
// member PathsForResources gives it a subdirectory.
std::vector<String> NSBundle::PathsForResourcesInBundle(const String& type, const String& bundlePath) {
    objc::Owned nativeType = objc::toNSString(type), nativePath = objc::toNSString(bundlePath);
    return strings(objc::send<Id>(ClassRef(), "pathsForResourcesOfType:inDirectory:", nativeType.get(), nativePath.get()));
}

String NSBundle::PathForAuxiliaryExecutable(const String& name) const {
    objc::Owned nativeName = objc::toNSString(name);
    return textOf(objc::send<Id>(id(), "pathForAuxiliaryExecutable:", nativeName.get()));
}

String NSBundle::PathForImageResource(const String& name) const {
    objc::Owned nativeName = objc::toNSString(name);
    return textOf(objc::send<Id>(id(), "pathForImageResource:", nativeName.get()));
}

String NSBundle::PathForSoundResource(const String& name) const {
    objc::Owned nativeName = objc::toNSString(name);
    return textOf(objc::send<Id>(id(), "pathForSoundResource:", nativeName.get()));
}

std::vector<String> NSBundle::PathsForResources(const String& type, const String& subdirectory) const {
    objc::Owned nativeType = objc::toNSString(type), nativeSubdirectory = objc::toNSString(subdirectory);
    return strings(objc::send<Id>(id(), "pathsForResourcesOfType:inDirectory:", nativeType.get(), nativeSubdirectory.get()));
}

std::vector<String> NSBundle::PathsForResources(const String& type, const String& subdirectory,
                                                const String& localization) const {
    objc::Owned nativeType = objc::toNSString(type), nativeSubdirectory = objc::toNSString(subdirectory),
                nativeLocalization = objc::toNSString(localization);
    return strings(objc::send<Id>(id(), "pathsForResourcesOfType:inDirectory:forLocalization:", nativeType.get(),
                                  nativeSubdirectory.get(), nativeLocalization.get()));
}

Ref<NSURL> NSBundle::URLForResource(const String& name, const String& extension) const {
    objc::Owned nativeName = objc::toNSString(name), nativeExtension = objc::toNSString(extension);
    return WrapUnowned<NSURL>(objc::send<Id>(id(), "URLForResource:withExtension:", nativeName.get(), nativeExtension.get()));
}

Ref<NSURL> NSBundle::URLForResource(const String& name, const String& extension, const String& subdirectory) const {
    objc::Owned nativeName = objc::toNSString(name), nativeExtension = objc::toNSString(extension),
                nativeSubdirectory = objc::toNSString(subdirectory);
    return WrapUnowned<NSURL>(objc::send<Id>(id(), "URLForResource:withExtension:subdirectory:", nativeName.get(),
                                             nativeExtension.get(), nativeSubdirectory.get()));
}

// Being static, this overload needs no wrapper of the bundle that is searched; the URL says which
// one. A nil reference, or a wrapper of nil, is sent as nil through urlArgument.
Ref<NSURL> NSBundle::URLForResource(const String& name, const String& extension, const String& subdirectory,
                                    const Ref<NSURL>& bundleURL) {
    objc::Owned nativeName = objc::toNSString(name), nativeExtension = objc::toNSString(extension),
                nativeSubdirectory = objc::toNSString(subdirectory);
    return WrapUnowned<NSURL>(objc::send<Id>(classNamed("NSBundle"), "URLForResource:withExtension:subdirectory:inBundleWithURL:",
                                             nativeName.get(), nativeExtension.get(), nativeSubdirectory.get(),
                                             urlArgument(bundleURL)));
}

Ref<NSURL> NSBundle::URLForAuxiliaryExecutable(const String& name) const {
    objc::Owned nativeName = objc::toNSString(name);
    return WrapUnowned<NSURL>(objc::send<Id>(id(), "URLForAuxiliaryExecutable:", nativeName.get()));
}

Ref<NSURL> NSBundle::URLForImageResource(const String& name) const {
    objc::Owned nativeName = objc::toNSString(name);
    return WrapUnowned<NSURL>(objc::send<Id>(id(), "URLForImageResource:", nativeName.get()));
}

std::vector<Ref<NSURL>> NSBundle::URLsForResources(const String& extension, const String& subdirectory) const {
    objc::Owned nativeExtension = objc::toNSString(extension), nativeSubdirectory = objc::toNSString(subdirectory);
    return wrappers<NSURL>(objc::send<Id>(id(), "URLsForResourcesWithExtension:subdirectory:", nativeExtension.get(),
                                          nativeSubdirectory.get()));
}

std::vector<Ref<NSURL>> NSBundle::URLsForResources(const String& extension, const String& subdirectory,
                                                   const String& localization) const {
    objc::Owned nativeExtension = objc::toNSString(extension), nativeSubdirectory = objc::toNSString(subdirectory),
                nativeLocalization = objc::toNSString(localization);
    return wrappers<NSURL>(objc::send<Id>(id(), "URLsForResourcesWithExtension:subdirectory:localization:",
                                          nativeExtension.get(), nativeSubdirectory.get(), nativeLocalization.get()));
}

// Differs from the overload above only in the type of the last argument: a String there picks a
// localisation of this bundle, an NSURL reference here picks another bundle and sends the message
// to the class.
std::vector<Ref<NSURL>> NSBundle::URLsForResources(const String& extension, const String& subdirectory,
                                                   const Ref<NSURL>& bundleURL) {
    objc::Owned nativeExtension = objc::toNSString(extension), nativeSubdirectory = objc::toNSString(subdirectory);
    return wrappers<NSURL>(objc::send<Id>(ClassRef(), "URLsForResourcesWithExtension:subdirectory:inBundleWithURL:",
                                          nativeExtension.get(), nativeSubdirectory.get(), urlArgument(bundleURL)));
}

// Works through the virtual URLForResource, so both give the same resource; one that is not found
// gives a nil URL and hence a nil item.
Ref<FolderItem> NSBundle::FileForResource(const String& name, const String& extension) const {
    return getDirectory(URLForResource(name, extension));
}

Ref<FolderItem> NSBundle::FileForResource(const String& name, const String& extension, const String& subdirectory) const {
    return getDirectory(URLForResource(name, extension, subdirectory));
}

Ref<FolderItem> NSBundle::FileForAuxiliaryExecutable(const String& name) const {
    return getDirectory(URLForAuxiliaryExecutable(name));
}

Ref<FolderItem> NSBundle::FileForImageResource(const String& name) const { return getDirectory(URLForImageResource(name)); }

namespace {
// The conversion comes in as a function pointer because getDirectory is a protected static member:
// this free function may not name it, but the members that call it may. The result has one entry
// for each URL, in the same order, so three URLs give three entries, and a nil item stays in its
// place. An exception from the conversion ends the loop, and the partial result is lost.
std::vector<Ref<FolderItem>> items(const std::vector<Ref<NSURL>>& urls, Ref<FolderItem> (*convert)(const Ref<NSURL>&)) {
    std::vector<Ref<FolderItem>> result;
    for (const Ref<NSURL>& url : urls) {
        // Lets other framework threads run between elements, since making each item may take time
        // on a long list.
        framework::YieldToScheduler();
        result.push_back(convert(url));
    }
    return result;
}
}  // namespace

std::vector<Ref<FolderItem>> NSBundle::FilesForResources(const String& extension, const String& subdirectory) const {
    // A static member function has no hidden object argument, so its address fits the plain
    // function pointer that items expects.
    return items(URLsForResources(extension, subdirectory), &getDirectory);
}

std::vector<Ref<FolderItem>> NSBundle::FilesForResources(const String& extension, const String& subdirectory,
                                                         const String& localization) const {
    return items(URLsForResources(extension, subdirectory, localization), &getDirectory);
}

}  // namespace Cocoa

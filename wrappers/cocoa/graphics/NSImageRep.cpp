/*
 * Sends an image representation's questions and drawing requests to AppKit and wraps the answers.
 * The class-side calls have two layers: the protected forms take the native class to ask, and the
 * public ones pass them NSImageRep's own class. Files and strings become native strings that an
 * Owned holds for the length of the send. The instance side sends to the native object behind the
 * wrapper, and its drawing forms first check that there is a current graphics context.
 */
#include "wrappers/cocoa/graphics/NSImageRep.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/FileManager.h"
#include "wrappers/coregraphics/CGImage.h"

namespace Cocoa {

using framework::Ref;
using framework::String;
using objc::Id;

// Looked up on the first call and kept; C++ runs the initialiser once even if several threads
// arrive together. A nil answer would be kept as well, so AppKit has to be loaded before the first
// call.
objc::ClassRef NSImageRep::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSImageRep");
    return cls;
}

// The class-side questions, of whichever native class asks.

bool NSImageRep::CanInitWithData(objc::ClassRef cls, const Ref<NSData>& data) {
    return FromBOOL(objc::send<objc::BOOL>(cls, "canInitWithData:", NativeOf(data.get())));
}

bool NSImageRep::CanInitWithPasteboard(objc::ClassRef cls, const Ref<NSPasteboard>& pasteboard) {
    return FromBOOL(objc::send<objc::BOOL>(cls, "canInitWithPasteboard:", NativeOf(pasteboard.get())));
}

objc::ClassRef NSImageRep::ClassForData(objc::ClassRef cls, const Ref<NSData>& data) {
    return objc::send<objc::ClassRef>(cls, "imageRepClassForData:", NativeOf(data.get()));
}

// Serves the lookups by file type, pasteboard type and general type, which differ in the selector
// alone. The native string has to outlive the send, so it stays in a local Owned until the method
// returns.
objc::ClassRef NSImageRep::ClassFor(objc::ClassRef cls, const char* message, const String& type) {
    objc::Owned text = objc::toNSString(type);
    return objc::send<objc::ClassRef>(cls, message, text.get());
}

// The message must answer an array of strings. This code did not create that array, so the wrapper
// is made with false, as not handed over to it.
std::vector<String> NSImageRep::TypeList(objc::ClassRef cls, const char* message) {
    Id answer = objc::send<Id>(cls, message);
    if (!answer) return {};
    return framework::New<NSArray>(answer, false)->Operator_ConvertStrings();
}

// The array holds class objects rather than instances, so they are cast and copied out as plain
// pointers, with no wrapper around any of them.
std::vector<objc::ClassRef> NSImageRep::RegisteredClasses(objc::ClassRef cls) {
    std::vector<objc::ClassRef> classes;
    Id answer = objc::send<Id>(cls, "registeredImageRepClasses");
    if (!answer) return classes;
    auto array = framework::New<NSArray>(answer, false);
    int32_t count = array->Count();
    // Fetches all the pointers before the loop starts, so that count and ids describe the same
    // range whatever runs during the yields. A count of 3 gives the indexes 0 to 2.
    auto ids = array->ValuesArray(NSMakeRange(0, static_cast<uint32_t>(count)));
    for (int32_t i = 0; i < count; ++i) {
        framework::YieldToScheduler();
        classes.push_back(static_cast<objc::ClassRef>(PointerSupport::PtrAtIndex(ids, i)));
    }
    return classes;
}

// Serves both registering and unregistering; the message decides which.
void NSImageRep::Register(objc::ClassRef cls, const char* message, objc::ClassRef representationClass) {
    objc::send<void>(cls, message, representationClass);
}

// The caller has to keep the Owned alive across its send, since the native string is held by it.
objc::Owned NSImageRep::PathOf(const Ref<framework::FolderItem>& file) {
    return file ? objc::toNSString(FileManager::POSIXPath(file)) : objc::Owned();
}

// The base class's own.

bool NSImageRep::CanInitWithData(const Ref<NSData>& data) { return CanInitWithData(ClassRef(), data); }

bool NSImageRep::CanInitWithPasteboard(const Ref<NSPasteboard>& pasteboard) {
    return CanInitWithPasteboard(ClassRef(), pasteboard);
}

objc::ClassRef NSImageRep::ClassForData(const Ref<NSData>& data) { return ClassForData(ClassRef(), data); }

objc::ClassRef NSImageRep::ClassForFileType(const String& type) {
    return ClassFor(ClassRef(), "imageRepClassForFileType:", type);
}

objc::ClassRef NSImageRep::ClassForPasteboardType(const String& type) {
    return ClassFor(ClassRef(), "imageRepClassForPasteboardType:", type);
}

objc::ClassRef NSImageRep::ClassForType(const String& type) {
    return ClassFor(ClassRef(), "imageRepClassForType:", type);
}

std::vector<Ref<NSImageRep>> NSImageRep::CreatesWithFile(const Ref<framework::FolderItem>& file) {
    // Tested here because PathOf would turn a nil file into a nil path, and the message would
    // still go out with it.
    if (!file) return {};
    // The temporary Owned lives to the end of the full expression, so the path is still there
    // during the send. Keeping only its get() in a variable would leave a pointer to a released
    // string.
    return CreatesWith<NSImageRep>(ClassRef(), "imageRepsWithContentsOfFile:", PathOf(file).get());
}

std::vector<Ref<NSImageRep>> NSImageRep::CreatesWithPasteboard(const Ref<NSPasteboard>& pasteboard) {
    return CreatesWith<NSImageRep>(ClassRef(), "imageRepsWithPasteboard:", NativeOf(pasteboard.get()));
}

std::vector<Ref<NSImageRep>> NSImageRep::CreatesWithURL(const Ref<NSURL>& url) {
    return CreatesWith<NSImageRep>(ClassRef(), "imageRepsWithContentsOfURL:", NativeOf(url.get()));
}

// Has the same guard and temporary path as CreatesWithFile, but answers null where the list form
// gives an empty vector.
Ref<NSImageRep> NSImageRep::CreateWithFile(const Ref<framework::FolderItem>& file) {
    if (!file) return nullptr;
    return CreateWith<NSImageRep>(ClassRef(), "imageRepWithContentsOfFile:", PathOf(file).get());
}

Ref<NSImageRep> NSImageRep::CreateWithPasteboard(const Ref<NSPasteboard>& pasteboard) {
    return CreateWith<NSImageRep>(ClassRef(), "imageRepWithPasteboard:", NativeOf(pasteboard.get()));
}

Ref<NSImageRep> NSImageRep::CreateWithURL(const Ref<NSURL>& url) {
    return CreateWith<NSImageRep>(ClassRef(), "imageRepWithContentsOfURL:", NativeOf(url.get()));
}

std::vector<String> NSImageRep::ImageFileTypes() { return TypeList(ClassRef(), "imageFileTypes"); }
std::vector<String> NSImageRep::ImagePasteboardTypes() { return TypeList(ClassRef(), "imagePasteboardTypes"); }
std::vector<String> NSImageRep::ImageTypes() { return TypeList(ClassRef(), "imageTypes"); }
std::vector<String> NSImageRep::ImageUnfilteredFileTypes() { return TypeList(ClassRef(), "imageUnfilteredFileTypes"); }
std::vector<String> NSImageRep::ImageUnfilteredPasteboardTypes() {
    return TypeList(ClassRef(), "imageUnfilteredPasteboardTypes");
}
std::vector<String> NSImageRep::ImageUnfilteredTypes() { return TypeList(ClassRef(), "imageUnfilteredTypes"); }

std::vector<objc::ClassRef> NSImageRep::RegisteredImageRepClasses() { return RegisteredClasses(ClassRef()); }

// The registry is AppKit's and shared by the whole process: a class added here also becomes a
// candidate for ClassForData and for images loaded elsewhere.
void NSImageRep::RegisterImageRepClass(objc::ClassRef representationClass) {
    Register(ClassRef(), "registerImageRepClass:", representationClass);
}

void NSImageRep::UnregisterImageRepClass(objc::ClassRef representationClass) {
    Register(ClassRef(), "unregisterImageRepClass:", representationClass);
}

// The representation itself.

Ref<CoreGraphics::CGImage> NSImageRep::CGImageForProposedRect(NSRect& proposedRect,
                                                              const Ref<NSGraphicsContext>& context,
                                                              const Ref<NSDictionary>& hints) {
    // The representation owns the image: the wrapper takes a reference of its own.
    void* image = objc::send<void*>(Operator_Convert(), "CGImageForProposedRect:context:hints:", &proposedRect,
                                    NativeOf(context.get()), NativeOf(hints.get()));
    // A null answer becomes a null Ref, not a wrapper around nothing.
    return image ? framework::New<CoreGraphics::CGImage>(image, false) : nullptr;
}

// The BOOL that tells whether the drawing worked is dropped, here and in the other forms, so a
// caller cannot tell a failed drawing from one skipped for lack of a context.
void NSImageRep::Draw() {
    if (NSGraphicsContext::HasCurrentContext()) objc::send<objc::BOOL>(Operator_Convert(), "draw");
}

void NSImageRep::Draw(NSPoint point) {
    if (NSGraphicsContext::HasCurrentContext()) objc::send<objc::BOOL>(Operator_Convert(), "drawAtPoint:", point);
}

void NSImageRep::Draw(NSRect rectangle) {
    if (NSGraphicsContext::HasCurrentContext()) objc::send<objc::BOOL>(Operator_Convert(), "drawInRect:", rectangle);
}

// The parameters run source first, but the native selector takes the destination first, so the two
// change places in the send.
void NSImageRep::Draw(NSRect source, NSRect destination, NSImage::NSComposite operation, float fraction,
                      bool respectFlipped, const Ref<NSDictionary>& hints) {
    if (!NSGraphicsContext::HasCurrentContext()) return;
    // The platform's operation is an NSUInteger and its fraction a CGFloat.
    objc::send<objc::BOOL>(Operator_Convert(), "drawInRect:fromRect:operation:fraction:respectFlipped:hints:",
                           destination, source, static_cast<objc::NSUInteger>(operation),
                           static_cast<objc::CGFloat>(fraction), ToBOOL(respectFlipped), NativeOf(hints.get()));
}

// Counts are NSIntegers natively.

int32_t NSImageRep::BitsPerSample() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "bitsPerSample"));
}
void NSImageRep::BitsPerSample(int32_t value) {
    // The braces widen the value to the native integer and would refuse, at compile time, a
    // conversion that could lose bits.
    objc::send<void>(Operator_Convert(), "setBitsPerSample:", objc::NSInteger{value});
}

String NSImageRep::ColorSpaceName() const {
    // Holds a reference during the conversion, so the string stays alive even if the
    // representation's name is replaced meanwhile.
    objc::Owned name = objc::retained(objc::send<Id>(Operator_Convert(), "colorSpaceName"));
    return objc::toString(name.get());
}
void NSImageRep::ColorSpaceName(const String& value) {
    objc::Owned name = objc::toNSString(value);
    objc::send<void>(Operator_Convert(), "setColorSpaceName:", name.get());
}

bool NSImageRep::HasAlpha() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "hasAlpha")); }
// The native setter is setAlpha:, although the getter is hasAlpha.
void NSImageRep::HasAlpha(bool value) { objc::send<void>(Operator_Convert(), "setAlpha:", ToBOOL(value)); }

bool NSImageRep::IsOpaque() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isOpaque")); }
void NSImageRep::IsOpaque(bool value) { objc::send<void>(Operator_Convert(), "setOpaque:", ToBOOL(value)); }

// A 0 is AppKit's NSImageRepMatchesDevice, meaning no fixed pixel count, so test for it before
// dividing by the result. The same goes for PixelsWide.
int32_t NSImageRep::PixelsHigh() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "pixelsHigh"));
}
void NSImageRep::PixelsHigh(int32_t value) {
    objc::send<void>(Operator_Convert(), "setPixelsHigh:", objc::NSInteger{value});
}

int32_t NSImageRep::PixelsWide() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "pixelsWide"));
}
void NSImageRep::PixelsWide(int32_t value) {
    objc::send<void>(Operator_Convert(), "setPixelsWide:", objc::NSInteger{value});
}

// Measured in points, not pixels: a representation 144 pixels wide at 144 dpi is 72 points wide.
// Setting it changes how large the representation draws and leaves its pixel counts alone.
NSSize NSImageRep::Size() const { return objc::send<NSSize>(Operator_Convert(), "size"); }
void NSImageRep::Size(NSSize value) { objc::send<void>(Operator_Convert(), "setSize:", value); }

}  // namespace Cocoa

// Every road from bytes to a bitmap representation goes through the project's decoders: AppKit's own
// decoders crash, hang or read past the data on damaged files, and its ImageMagick representation leaks the
// image info of every decode (and hands a user's bytes to every coder ImageMagick has), so it reads nothing.
// Nor do AppKit's PDF and EPS representations: the PDF one raises and leaks on every file, a valid PDF too,
// and the EPS one takes any bytes for a picture of no size that draws nothing. Files are read only when
// they are regular files, by their bytes as data is.
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/RegularFile.h"
#include "platform/gnustep/appkit/ImageReading.h"
#include "platform/gnustep/appkit/NativeGeometry.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/images/DecodedImage.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

Original originalSetProperty, originalRepsOfURL;

constexpr objc::NSUInteger kAlphaNonpremultiplied = 2;
// The extensions of the formats the decoders read.
constexpr const char* kFileTypes[] = {"tiff", "tif", "gif", "jpeg", "jpg", "png", "bmp", "jp2", "j2k"};

Id nsClass(const char* name) { return objc::as_id(objc::lookUpClass(name)); }

const char* colorSpaceNameOf(DecodedFrame::Model model) {
    return model == DecodedFrame::Model::Grey  ? "NSCalibratedWhiteColorSpace"
           : model == DecodedFrame::Model::RGB ? "NSCalibratedRGBColorSpace"
                                               : "NSDeviceCMYKColorSpace";
}

Id number(const char* message, auto value) { return objc::send<Id>(nsClass("NSNumber"), message, value); }

std::size_t sizeOf(const DecodedFrame& frame) { return frame.bytesPerRow() * frame.height; }

// The other frames of an animation, kept beside the representation so that choosing a frame can show it.
// The first frame's samples may already be the representation's own.
void keepFrames(Id rep, const DecodedImage& image) {
    Id frames = objc::send<Id>(nsClass("NSMutableArray"), "array");
    Id delays = objc::send<Id>(nsClass("NSMutableArray"), "array");
    for (const DecodedFrame& frame : image.frames) {
        const bool inRep = &frame == &image.frames.front() && frame.samples.empty();
        const uint8_t* samples = inRep ? objc::send<uint8_t*>(rep, "bitmapData") : frame.samples.data();
        objc::send(frames, "addObject:", objc::send<Id>(nsClass("NSData"), "dataWithBytes:length:", static_cast<const void*>(samples),
                                                         objc::NSUInteger{inRep ? sizeOf(frame) : frame.samples.size()}));
        objc::send(delays, "addObject:", number("numberWithFloat:", static_cast<float>(frame.delay)));
    }
    auto set = [&](const char* key, Id value) { objc::send(rep, "setProperty:withValue:", Constant(key), value); };
    set("NSImageFrameCount", number("numberWithInteger:", objc::NSInteger(image.frames.size())));
    set("NSImageCurrentFrame", number("numberWithInteger:", objc::NSInteger{0}));
    set("NSImageCurrentFrameDuration", number("numberWithFloat:", static_cast<float>(image.frames.front().delay)));
    set("NSImageLoopCount", number("numberWithInteger:", objc::NSInteger{image.loopCount}));
    KeptState::SetObject(rep, "frames", frames);
    KeptState::SetObject(rep, "frameDelays", delays);
}

// A side in points at the file's resolution; 72 dots an inch where it gives none.
double points(std::size_t pixels, double dotsPerInch) { return pixels * 72.0 / (dotsPerInch > 0 ? dotsPerInch : 72); }

// Sends the allocated representation (whose reference it takes over) its initialiser with the frame's layout,
// the representation making the memory for the samples; answers the representation, owned, or nil.
Id initialised(Id allocated, const DecodedFrame& layout) {
    objc::Owned space = objc::toNSString(colorSpaceNameOf(layout.model));
    const objc::NSInteger samples = layout.samplesPerPixel();
    Id rep = objc::initialise(
        allocated,
        "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:isPlanar:colorSpaceName:bitmapFormat:bytesPerRow:bitsPerPixel:",
        static_cast<unsigned char**>(nullptr), objc::NSInteger(layout.width), objc::NSInteger(layout.height),
        objc::NSInteger{layout.bitsPerSample}, samples, objc::BOOL(layout.alpha ? 1 : 0), objc::BOOL{0}, space.get(),
        objc::NSUInteger(layout.alpha ? kAlphaNonpremultiplied : 0), objc::NSInteger(layout.bytesPerRow()),
        objc::NSInteger{samples * layout.bitsPerSample});
    if (!rep) return nullptr;
    objc::Owned owned(rep);
    if (!objc::send<uint8_t*>(rep, "bitmapData") || objc::send<objc::NSInteger>(rep, "bytesPerRow") != objc::NSInteger(layout.bytesPerRow()))
        return nullptr;
    return owned.take();
}

// The bitmap representations of a file, each made from its frame's layout: while the file is decoded, so
// that the decoder writes the samples straight into the representation's memory, or after, with the samples
// copied in. A TIFF's pages have one each; another file has one for its first frame, with every frame kept
// beside it where it is an animation. The first takes over the allocated object given, if any.
class Representations {
public:
    Representations(bool pages, Id allocated) : pages_(pages), allocated_(allocated) {}

    std::optional<DecodedImage> Decode(const uint8_t* bytes, std::size_t length) {
        return DecodeImage(bytes, length, DecodeLimits(), [this](std::size_t index, const DecodedFrame& layout) { return Room(index, layout); });
    }

    // The representation of the decoded frame, owned, or nil.
    Id Finished(const DecodedImage& image, std::size_t index) {
        const DecodedFrame& frame = image.frames[index];
        objc::Owned rep(index < made_.size() ? made_[index].take() : nullptr);
        if (!rep.get()) rep = objc::Owned(initialised(next(), frame));
        if (!rep.get()) return nullptr;
        if (!frame.samples.empty()) std::memcpy(objc::send<uint8_t*>(rep.get(), "bitmapData"), frame.samples.data(), sizeOf(frame));
        objc::send(rep.get(), "setSize:", Size{points(frame.width, frame.xDotsPerInch), points(frame.height, frame.yDotsPerInch)});
        if (!pages_ && image.frames.size() > 1) keepFrames(rep.get(), image);
        return rep.take();
    }

    // Every representation (autoreleased array); nil when AppKit refuses a layout.
    Id All(const DecodedImage& image) {
        Id reps = objc::send<Id>(nsClass("NSMutableArray"), "array");
        for (std::size_t i = 0; i < (pages_ ? image.frames.size() : 1); ++i) {
            objc::Owned rep(Finished(image, i));
            if (!rep.get()) return nullptr;
            objc::send(reps, "addObject:", rep.get());
        }
        return reps;
    }

private:
    uint8_t* Room(std::size_t index, const DecodedFrame& layout) {
        if (index > 0 && !pages_) return nullptr;
        if (made_.size() <= index) made_.resize(index + 1);
        if (made_[index].get()) return nullptr;
        made_[index] = objc::Owned(initialised(next(), layout));
        return made_[index].get() ? objc::send<uint8_t*>(made_[index].get(), "bitmapData") : nullptr;
    }

    Id next() { return allocated_.get() ? allocated_.take() : objc::send<Id>(nsClass("NSBitmapImageRep"), "alloc"); }

    bool pages_;
    objc::Owned allocated_;
    std::vector<objc::Owned> made_;  // by frame index
};

Id first(Id array) { return array && objc::send<objc::NSUInteger>(array, "count") ? objc::send<Id>(array, "objectAtIndex:", objc::NSUInteger{0}) : nullptr; }

const uint8_t* bytesOf(Id data) { return objc::send<const uint8_t*>(data, "bytes"); }
std::size_t lengthOf(Id data) { return objc::send<objc::NSUInteger>(data, "length"); }

objc::BOOL canInitWithData(Id, Sel, Id data) noexcept {
    return guarded<objc::BOOL>("+[NSBitmapImageRep canInitWithData:]", 0,
                               [&] { return objc::BOOL(data && DecodeImage(bytesOf(data), lengthOf(data)) ? 1 : 0); });
}

// The representations of the bytes, decoded once (autoreleased array), or nil.
Id decodedReps(const uint8_t* bytes, std::size_t length) {
    Representations reps(DecodedTypeOf(bytes, length) == "tiff", nullptr);
    auto image = reps.Decode(bytes, length);
    return image ? reps.All(*image) : nullptr;
}

Id decodedReps(Id data) { return data ? decodedReps(bytesOf(data), lengthOf(data)) : nullptr; }

Id repsWithData(Id, Sel, Id data) noexcept {
    return guarded<Id>("+[NSBitmapImageRep imageRepsWithData:]", nullptr, [&] { return decodedReps(data); });
}

Id repWithData(Id self, Sel, Id data) noexcept {
    return guarded<Id>("+[NSBitmapImageRep imageRepWithData:]", nullptr, [&] { return first(repsWithData(self, nullptr, data)); });
}

// An initialiser that fails gives its object back and answers nil.
Id initWithData(Id self, Sel, Id data) noexcept {
    Representations reps(false, self);
    return guarded<Id>("-[NSBitmapImageRep initWithData:]", nullptr, [&]() -> Id {
        auto image = data ? reps.Decode(bytesOf(data), lengthOf(data)) : std::nullopt;
        return image ? reps.Finished(*image, 0) : nullptr;
    });
}

Id unfilteredFileTypes(Id, Sel) noexcept {
    return guarded<Id>("+[NSBitmapImageRep imageUnfilteredFileTypes]", nullptr, [&] {
        Id types = objc::send<Id>(nsClass("NSMutableArray"), "array");
        for (const char* type : kFileTypes) objc::send(types, "addObject:", AutoreleasedString(type));
        return types;
    });
}

objc::BOOL readsNothing(Id, Sel, Id) noexcept { return 0; }

Id noTypes(Id, Sel) noexcept {
    return guarded<Id>("+[NSImageRep imageUnfilteredFileTypes]", nullptr,
                       [&] { return objc::send<Id>(nsClass("NSArray"), "array"); });
}

// Choosing a frame of an animation shows it.
void setProperty(Id self, Sel selector, Id key, Id value) noexcept {
    guarded<int>("-[NSBitmapImageRep setProperty:withValue:]", 0, [&] {
        Id frames = KeptState::Object(self, "frames");
        if (frames && value && objc::send<objc::BOOL>(key, "isEqualToString:", Constant("NSImageCurrentFrame"))) {
            const auto index = objc::send<objc::NSInteger>(value, "integerValue");
            if (index < 0 || objc::NSUInteger(index) >= objc::send<objc::NSUInteger>(frames, "count")) return 0;
            Id samples = objc::send<Id>(frames, "objectAtIndex:", objc::NSUInteger(index));
            const auto length = objc::send<objc::NSUInteger>(samples, "length");
            auto* pixels = objc::send<uint8_t*>(self, "bitmapData");
            const auto size = objc::NSUInteger(objc::send<objc::NSInteger>(self, "bytesPerRow") * objc::send<objc::NSInteger>(self, "pixelsHigh"));
            if (!pixels || length != size) return 0;
            std::memcpy(pixels, objc::send<const void*>(samples, "bytes"), length);
            Id delay = objc::send<Id>(KeptState::Object(self, "frameDelays"), "objectAtIndex:", objc::NSUInteger(index));
            originalSetProperty.call<void>(self, selector, Constant("NSImageCurrentFrameDuration"), delay);
        }
        originalSetProperty.call<void>(self, selector, key, value);
        return 0;
    });
}

// The first registered class that reads the data; a class whose question raises does not read it.
objc::ClassRef classForData(Id data) {
    Id classes = objc::send<Id>(nsClass("NSImageRep"), "registeredImageRepClasses");
    const auto count = classes ? objc::send<objc::NSUInteger>(classes, "count") : 0;
    for (objc::NSUInteger i = 0; i < count; ++i) {
        Id cls = objc::send<Id>(classes, "objectAtIndex:", i);
        try {
            if (objc::send<objc::BOOL>(cls, "canInitWithData:", data)) return objc::ClassRef(cls);
        } catch (const std::exception&) {
        }
    }
    return nullptr;
}

objc::ClassRef repClassForData(Id, Sel, Id data) noexcept {
    return guarded<objc::ClassRef>("+[NSImageRep imageRepClassForData:]", nullptr, [&] { return classForData(data); });
}

// Bytes of a format the decoders read are decoded once, not asked about first.
Id repsOfData(Id data) {
    if (!data) return nullptr;
    if (!DecodedTypeOf(bytesOf(data), lengthOf(data)).empty()) return decodedReps(data);
    objc::ClassRef cls = classForData(data);
    return cls ? objc::send<Id>(cls, "imageRepsWithData:", data) : nullptr;
}

// An image of the data's representations; nil, with the image given back, when no class reads them.
Id imageWithData(Id self, Sel, Id data) noexcept {
    objc::Owned allocated(self);
    return guarded<Id>("-[NSImage initWithData:]", nullptr, [&]() -> Id {
        Id reps = repsOfData(data);
        if (!reps || !objc::send<objc::NSUInteger>(reps, "count")) return nullptr;
        Id image = objc::send<Id>(allocated.take(), "init");
        objc::send(image, "addRepresentations:", reps);
        return image;
    });
}

// The path's bytes as the file system names them, those of a name that is no UTF-8 included.
std::string pathOf(Id path) { return objc::toString(path).ToUTF8(); }

// A regular file reads as its bytes would, whatever its name; anything else answers nil at once.
Id repsWithContentsOfFile(Id, Sel, Id path) noexcept {
    return guarded<Id>("+[NSImageRep imageRepsWithContentsOfFile:]", nullptr, [&] {
        auto bytes = framework::RegularFile::Read(pathOf(path));
        return bytes ? repsOfData(AutoreleasedData({reinterpret_cast<const char*>(bytes->data()), bytes->size()})) : nullptr;
    });
}

Id repWithContentsOfFile(Id self, Sel, Id path) noexcept {
    return guarded<Id>("+[NSImageRep imageRepWithContentsOfFile:]", nullptr,
                       [&] { return first(objc::send<Id>(self, "imageRepsWithContentsOfFile:", path)); });
}

// A file URL is read as its file, and one whose path names no file reads as nothing; other URLs as AppKit
// reads them.
Id repsWithContentsOfURL(Id self, Sel selector, Id url) noexcept {
    return guarded<Id>("+[NSImageRep imageRepsWithContentsOfURL:]", nullptr, [&]() -> Id {
        if (url && objc::send<objc::BOOL>(url, "isFileURL")) {
            std::string path = FilePath(url);
            return path.empty() ? nullptr : objc::send<Id>(self, "imageRepsWithContentsOfFile:", AutoreleasedString(path));
        }
        return originalRepsOfURL.call<Id>(self, selector, url);
    });
}

Id repWithContentsOfURL(Id self, Sel, Id url) noexcept {
    return guarded<Id>("+[NSImageRep imageRepWithContentsOfURL:]", nullptr,
                       [&] { return first(objc::send<Id>(self, "imageRepsWithContentsOfURL:", url)); });
}

template <typename F>
objc::Imp imp(F function) {
    return objc::function_cast<objc::Imp>(function);
}

}  // namespace

objc::Id BitmapRepresentations(const DecodedImage& image) { return Representations(image.type == "tiff", nullptr).All(image); }

void AddImageReadingMethods() {
    // No image class has been messaged yet: each class's own method entry takes the replacement.
    objc::ClassRef bitmapClass = metaclassOf("NSBitmapImageRep");
    replaceBeforeFirstUse(bitmapClass, "canInitWithData:", imp(&canInitWithData));
    replaceBeforeFirstUse(bitmapClass, "imageRepsWithData:", imp(&repsWithData));
    replaceBeforeFirstUse(bitmapClass, "imageRepWithData:", imp(&repWithData));
    replaceBeforeFirstUse(bitmapClass, "imageUnfilteredFileTypes", imp(&unfilteredFileTypes));
    objc::ClassRef bitmap = objc::lookUpClass("NSBitmapImageRep");
    replaceBeforeFirstUse(bitmap, "initWithData:", imp(&initWithData));
    originalSetProperty = replaceBeforeFirstUse(bitmap, "setProperty:withValue:", imp(&setProperty));
    objc::ClassRef repClass = metaclassOf("NSImageRep");
    replaceBeforeFirstUse(repClass, "imageRepsWithContentsOfFile:", imp(&repsWithContentsOfFile));
    replaceBeforeFirstUse(repClass, "imageRepWithContentsOfFile:", imp(&repWithContentsOfFile));
    originalRepsOfURL = replaceBeforeFirstUse(repClass, "imageRepsWithContentsOfURL:", imp(&repsWithContentsOfURL));
    replaceBeforeFirstUse(repClass, "imageRepWithContentsOfURL:", imp(&repWithContentsOfURL));
    replaceBeforeFirstUse(repClass, "imageRepClassForData:", imp(&repClassForData));
    replaceBeforeFirstUse(objc::lookUpClass("NSImage"), "initWithData:", imp(&imageWithData));
    KeptState::RegisterClass(bitmap);
    // ImageMagick's, PDF and EPS representations stay registered but answer for no bytes and no type.
    for (const char* name : {"GSImageMagickImageRep", "NSPDFImageRep", "NSEPSImageRep"}) {
        if (!objc::lookUpClass(name)) continue;
        objc::ClassRef unread = metaclassOf(name);
        replaceBeforeFirstUse(unread, "canInitWithData:", imp(&readsNothing));
        replaceBeforeFirstUse(unread, "imageUnfilteredFileTypes", imp(&noTypes));
        replaceBeforeFirstUse(unread, "imageUnfilteredPasteboardTypes", imp(&noTypes));
    }
}

}  // namespace gnustep

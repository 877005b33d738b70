// Bitmap representations in colour spaces, and the type identifiers of the image classes: AppKit names a
// bitmap's space only by its colour-space name, and knows image types only by file extension.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/appkit/BitmapPixels.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// AppKit's colour-space models.
enum Model : objc::NSInteger { kGrey = 0, kRGB = 1, kCMYK = 2 };

// Pairs the colour-space name a bitmap reports with the NSColorSpace class message that answers
// the matching space object.
struct NamedSpace {
    const char* colorSpaceName;
    const char* spaceMessage;
};
// Matched by exact name. The Black names share the grey spaces of the White ones, and a name
// without a row here makes colorSpace answer nil.
constexpr NamedSpace kNamedSpaces[] = {
    {"NSCalibratedRGBColorSpace", "genericRGBColorSpace"}, {"NSDeviceRGBColorSpace", "deviceRGBColorSpace"},
    {"NSCalibratedWhiteColorSpace", "genericGrayColorSpace"}, {"NSDeviceWhiteColorSpace", "deviceGrayColorSpace"},
    {"NSCalibratedBlackColorSpace", "genericGrayColorSpace"}, {"NSDeviceBlackColorSpace", "deviceGrayColorSpace"},
    {"NSDeviceCMYKColorSpace", "deviceCMYKColorSpace"},
};

// The colour-space name a bitmap of the model carries.
const char* colorSpaceNameOf(objc::NSInteger model) {
    // The null for any other model is what makes retagged and converted answer nil. Grey and RGB
    // get the calibrated name even for a device space, so the name alone can't tell which space
    // was asked for; the kept tag does.
    return model == kGrey ? "NSCalibratedWhiteColorSpace" : model == kRGB ? "NSCalibratedRGBColorSpace"
                          : model == kCMYK ? "NSDeviceCMYKColorSpace" : nullptr;
}

// The space a representation was tagged with, else the standard one of its colour-space name.
objc::Id colorSpace(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("colorSpace", nullptr, [&]() -> objc::Id {
        // The tag has to win: a bitmap made by retagged or converted carries only a broad name
        // such as NSCalibratedRGBColorSpace, and the table would turn that into the generic RGB
        // space whatever space was given.
        if (objc::Id tagged = KeptState::Object(self, "colorSpace")) return tagged;
        const std::string name = objc::toString(objc::send<objc::Id>(self, "colorSpaceName")).ToUTF8();
        for (const NamedSpace& named : kNamedSpaces)
            if (name == named.colorSpaceName)
                return objc::send<objc::Id>(objc::lookUpClass("NSColorSpace"), named.spaceMessage);
        return nullptr;
    });
}

// Consumes the caller's ownership: take() hands the reference over to the autorelease, so the
// caller of the method gets an object it doesn't own.
objc::Id tagged(objc::Owned rep, objc::Id space) {
    KeptState::SetObject(rep.get(), "colorSpace", space);
    return objc::send<objc::Id>(rep.take(), "autorelease");
}

// The same samples under a space of as many colour components; nil for any other space.
objc::Id retagged(objc::Id self, objc::Sel, objc::Id space) noexcept {
    return guarded<objc::Id>("bitmapImageRepByRetaggingWithColorSpace:", nullptr, [&]() -> objc::Id {
        if (!space) return nullptr;
        BitmapLayout layout(self);
        const char* name = colorSpaceNameOf(objc::send<objc::NSInteger>(space, "colorSpaceModel"));
        // The samples are copied as they are, so the counts must agree: a bitmap of one grey
        // component can't be labelled with a three-component space.
        if (!name || objc::send<int>(space, "numberOfColorComponents") != layout.colours()) return nullptr;
        // The name and the tag go on a copy, so the receiver keeps its own space.
        objc::Owned copy(objc::send<objc::Id>(self, "copy"));
        objc::send<void>(copy.get(), "setColorSpaceName:", objc::toNSString(name).get());
        return tagged(std::move(copy), space);
    });
}

// Converts one pixel from straight RGBA and writes only its colour samples: one for grey, three
// for RGB, four for CMYK. The alpha sample is left to the caller. Any model other than grey and
// RGB is taken as CMYK, so the caller must have ruled the rest out.
void fromRGBA(objc::NSInteger model, bool alpha, const uint8_t* rgba, uint8_t* out) {
    const int r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
    // Integer division rounds down: 200 at alpha 128 gives 25600 / 255 = 100. Without an alpha
    // sample the value is kept whole.
    auto premultiplied = [&](int value) { return static_cast<uint8_t>(alpha ? value * a / 255 : value); };
    if (model == kGrey) {
        // The weights add up to 1000, so white stays 255; pure red gives 76245 / 1000 = 76.
        out[0] = premultiplied((299 * r + 587 * g + 114 * b) / 1000);
    } else if (model == kRGB) {
        out[0] = premultiplied(r), out[1] = premultiplied(g), out[2] = premultiplied(b);
    } else {  // CMYK inks, kept straight
        // Black is what the brightest channel lacks, and the other inks are scaled to the range
        // left over. For 200, 100, 50: k = 55, the range is 200, and the inks are 0, 100 * 255 /
        // 200 = 127 and 150 * 255 / 200 = 191.
        const int k = 255 - std::max({r, g, b});
        // Pure black has k = 255, which would make the divisor zero; it is written as black ink
        // alone.
        for (int i = 0; i < 3; ++i) out[i] = k == 255 ? 0 : static_cast<uint8_t>((255 - rgba[i] - k) * 255 / (255 - k));
        out[3] = static_cast<uint8_t>(k);
    }
}

// The pixels redrawn in a grey, RGB or CMYK space; nil for other spaces.
objc::Id converted(objc::Id self, objc::Sel, objc::Id space, objc::NSInteger) noexcept {
    return guarded<objc::Id>("bitmapImageRepByConvertingToColorSpace:renderingIntent:", nullptr, [&]() -> objc::Id {
        if (!space) return nullptr;
        const objc::NSInteger model = objc::send<objc::NSInteger>(space, "colorSpaceModel");
        const char* name = colorSpaceNameOf(model);
        if (!name) return nullptr;
        BitmapLayout layout(self);
        std::vector<uint8_t> pixels = RGBAPixels(self, false);
        if (pixels.empty()) return nullptr;
        // Models without a name have already returned, so the last case can only be CMYK.
        const objc::NSInteger colours = model == kGrey ? 1 : model == kRGB ? 3 : 4;
        const objc::NSInteger samples = colours + (layout.alpha ? 1 : 0);
        // The last argument is false only for CMYK, in step with fromRGBA, which multiplies grey
        // and RGB by the alpha but leaves inks straight.
        objc::Owned rep(NewBitmap(layout.width, layout.height, samples, layout.alpha, name, model != kCMYK));
        if (!rep.get()) return nullptr;
        auto* out = objc::send<uint8_t*>(rep.get(), "bitmapData");
        for (std::size_t i = 0; i < pixels.size() / 4; ++i) {
            // Pixels are addressed as one unbroken run, so the new bitmap's rows must hold exactly
            // width * samples bytes. With RGB and alpha, pixel 10 starts at byte 40.
            uint8_t* pixel = out + i * static_cast<std::size_t>(samples);
            fromRGBA(model, layout.alpha, &pixels[i * 4], pixel);
            // Alpha follows the colour samples, at index 1, 3 or 4 by model.
            if (layout.alpha) pixel[colours] = pixels[i * 4 + 3];
        }
        return tagged(std::move(rep), space);
    });
}

// Set by addImageRepMethods when it installs colorAt, which calls through it.
Original originalColorAt;

// The colour of no ink and no light in the colour's own space: every component zero, alpha too.
objc::Id transparentIn(objc::Id colour) {
    const std::string space = objc::toString(objc::send<objc::Id>(colour, "colorSpaceName")).ToUTF8();
    // A search limited to position 0 is a prefix test: device names get device colours, others
    // calibrated ones.
    const bool device = space.rfind("NSDevice", 0) == 0;
    const objc::Id cls = objc::as_id(objc::lookUpClass("NSColor"));
    constexpr objc::CGFloat zero = 0;
    auto has = [&](const char* word) { return space.find(word) != std::string::npos; };
    if (has("RGB"))
        return objc::send<objc::Id>(
            cls, device ? "colorWithDeviceRed:green:blue:alpha:" : "colorWithCalibratedRed:green:blue:alpha:", zero,
            zero, zero, zero);
    if (has("CMYK"))
        return objc::send<objc::Id>(cls, "colorWithDeviceCyan:magenta:yellow:black:alpha:", zero, zero, zero, zero,
                                    zero);
    if (has("White") || has("Black"))
        return objc::send<objc::Id>(cls, device ? "colorWithDeviceWhite:alpha:" : "colorWithCalibratedWhite:alpha:",
                                    zero, zero);
    // A space with none of these words in its name keeps the colour AppKit gave.
    return colour;
}

// AppKit un-premultiplies by dividing by the alpha, which gives a fully transparent pixel no colour at all
// (0 / 0): such a pixel answers zero components instead. AppKit's own exceptions pass on as before.
objc::Id colorAt(objc::Id self, objc::Sel selector, objc::NSInteger x, objc::NSInteger y) {
    // Called outside guarded, in a function that isn't noexcept, so that an exception raised here
    // reaches the caller.
    objc::Id colour = originalColorAt.call<objc::Id>(self, selector, x, y);
    return guarded<objc::Id>("colorAtX:y:", colour, [&]() -> objc::Id {
        if (!colour || objc::send<objc::CGFloat>(colour, "alphaComponent") != 0) return colour;
        // One slot more than the reported count leaves room should the alpha not be counted in it.
        // An unused slot stays zero, which is finite and doesn't affect the test below.
        std::vector<objc::CGFloat> components(objc::send<objc::NSUInteger>(colour, "numberOfComponents") + 1);
        objc::send(colour, "getComponents:", components.data());
        const bool undefined =
            std::any_of(components.begin(), components.end(), [](objc::CGFloat c) { return !std::isfinite(c); });
        // A transparent colour whose components are all finite is returned untouched.
        return undefined ? transparentIn(colour) : colour;
    });
}

// Type identifiers of the file extensions AppKit reads.
struct TypeOfExtension {
    const char* extension;
    const char* type;
};
// Several extensions may share a type, and row order matters: imageRepClassForType tries a type's
// extensions from the top. Extensions are lower case because typesOf compares them case-folded.
constexpr TypeOfExtension kTypes[] = {
    {"tiff", "public.tiff"}, {"tif", "public.tiff"}, {"png", "public.png"}, {"jpeg", "public.jpeg"},
    {"jpg", "public.jpeg"}, {"gif", "com.compuserve.gif"}, {"bmp", "com.microsoft.bmp"},
    {"jp2", "public.jpeg-2000"}, {"j2k", "public.jpeg-2000"}, {"ico", "com.microsoft.ico"}, {"xpm", "public.xbitmap-image"},
    {"pdf", "com.adobe.pdf"}, {"eps", "com.adobe.encapsulated-postscript"}, {"ps", "com.adobe.postscript"},
};

// The classes whose extensions a class answers for: the base class speaks for every registered class.
std::vector<objc::Id> answeringClasses(objc::Id cls) {
    if (cls != objc::as_id(objc::lookUpClass("NSImageRep"))) return {cls};
    objc::Id registered = objc::send<objc::Id>(cls, "registeredImageRepClasses");
    // A nil list of registered classes gives an empty vector, and so no types.
    std::vector<objc::Id> classes(registered ? objc::send<objc::NSUInteger>(registered, "count") : 0);
    for (std::size_t i = 0; i < classes.size(); ++i)
        classes[i] = objc::send<objc::Id>(registered, "objectAtIndex:", objc::NSUInteger(i));
    return classes;
}

// Turns the extensions the classes answer into type identifiers, each listed once in order of
// first appearance. The extensions tiff, tif and png give public.tiff and public.png; an extension
// absent from kTypes adds nothing.
objc::Id typesOf(objc::Id cls, const char* fileTypesMessage) {
    std::vector<objc::Id> types;
    std::vector<std::string> seen;
    for (objc::Id answering : answeringClasses(cls)) {
        objc::Id extensions = objc::send<objc::Id>(answering, fileTypesMessage);
        const objc::NSUInteger count = extensions ? objc::send<objc::NSUInteger>(extensions, "count") : 0;
        for (objc::NSUInteger i = 0; i < count; ++i) {
            std::string extension = objc::toString(objc::send<objc::Id>(extensions, "objectAtIndex:", i)).CaseFolded();
            for (const TypeOfExtension& known : kTypes)
                if (extension == known.extension && std::find(seen.begin(), seen.end(), known.type) == seen.end()) {
                    seen.push_back(known.type);
                    // The vector holds bare pointers, so the autorelease is what keeps each string
                    // alive until the array has retained it.
                    types.push_back(objc::send<objc::Id>(objc::toNSString(known.type).take(), "autorelease"));
                }
        }
    }
    // With no types found this is an empty array, not nil.
    return objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObjects:count:", types.data(),
                                objc::NSUInteger(types.size()));
}

// Installed on the metaclass, so self is the class asked: NSImageRep answers for the registered
// classes, a subclass for itself.
objc::Id imageTypes(objc::Id cls, objc::Sel) noexcept {
    return guarded<objc::Id>("imageTypes", nullptr, [&] { return typesOf(cls, "imageFileTypes"); });
}

objc::Id imageUnfilteredTypes(objc::Id cls, objc::Sel) noexcept {
    return guarded<objc::Id>("imageUnfilteredTypes", nullptr, [&] { return typesOf(cls, "imageUnfilteredFileTypes"); });
}

objc::ClassRef imageRepClassForType(objc::Id cls, objc::Sel, objc::Id type) noexcept {
    return guarded<objc::ClassRef>("imageRepClassForType:", nullptr, [&]() -> objc::ClassRef {
        const std::string wanted = objc::toString(type).ToUTF8();
        // Goes on past an extension no class reads: for public.jpeg, jpeg is tried first and then
        // jpg. Nil comes only after every row of the type has failed.
        for (const TypeOfExtension& known : kTypes)
            if (wanted == known.type)
                if (auto found = objc::send<objc::ClassRef>(cls, "imageRepClassForFileType:",
                                                            objc::toNSString(known.extension).get()))
                    return found;
        return nullptr;
    });
}

// Runs when the binary is loaded, before main, so the methods are in place without anyone calling
// this.
[[gnu::constructor]] void addImageRepMethods() {
    objc::ClassRef bitmap = objc::lookUpClass("NSBitmapImageRep");
    KeptState::RegisterClass(bitmap);
    add(bitmap, "colorSpace", objc::function_cast<objc::Imp>(&colorSpace), "@@:");
    originalColorAt = replaceBeforeFirstUse(bitmap, "colorAtX:y:", objc::function_cast<objc::Imp>(&colorAt));
    add(bitmap, "bitmapImageRepByRetaggingWithColorSpace:", objc::function_cast<objc::Imp>(&retagged), "@@:@");
    // The q in the encoding is the 64-bit rendering intent, accepted to match the selector but not
    // used by converted.
    add(bitmap, "bitmapImageRepByConvertingToColorSpace:renderingIntent:",
        objc::function_cast<objc::Imp>(&converted), "@@:@q");
    // These three are class methods, which the Objective-C runtime looks up on the metaclass.
    objc::ClassRef meta = metaclassOf("NSImageRep");
    put(meta, "imageTypes", objc::function_cast<objc::Imp>(&imageTypes), "@@:");
    put(meta, "imageUnfilteredTypes", objc::function_cast<objc::Imp>(&imageUnfilteredTypes), "@@:");
    put(meta, "imageRepClassForType:", objc::function_cast<objc::Imp>(&imageRepClassForType), "#@:@");
}

}  // namespace

}  // namespace gnustep

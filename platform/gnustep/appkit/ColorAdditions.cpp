/*
 * Adds colour methods to NSColor and NSColorSpace and wraps some that already exist. Shared spaces
 * start as ICC profiles built in memory with Little CMS and pass through initWithICCProfileData:,
 * whose replacement records the model and name found in the profile. The replaced localizedName
 * then reads that name back, and the replaced colour constructor picks a calibrated or device
 * colour by the space's model. AddColorMethods installs everything and fills the Original
 * variables, so it has to run before any replacement can forward to the earlier implementation.
 */
#include <lcms2.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// The alloc and init pair yields a reference the caller owns, so it is handed over inside Owned;
// callers keep that Owned in a local for as long as they use get().
objc::Owned nativeString(const char* text) {
    return objc::Owned(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSString"), "alloc"),
                                            "initWithUTF8String:", text));
}

// Compares the text of the names, not their pointers, so it doesn't depend on strings being
// shared.
bool inColorSpace(objc::Id color, const char* spaceName) {
    objc::Owned name = nativeString(spaceName);
    return objc::send<objc::BOOL>(objc::send<objc::Id>(color, "colorSpaceName"), "isEqualToString:", name.get()) != 0;
}

// A named colour (the system's window background among them) answers itself for any alpha: it is
// resolved to its RGB value first, which takes the alpha.
Original originalColorWithAlpha;

objc::Id colorWithAlphaComponent(objc::Id self, objc::Sel selector, double alpha) noexcept {
    return guarded<objc::Id>("colorWithAlphaComponent:", self, [&] {
        if (inColorSpace(self, "NSNamedColorSpace")) {
            objc::Owned rgbSpace = nativeString("NSCalibratedRGBColorSpace");
            objc::Id rgb = objc::send<objc::Id>(self, "colorUsingColorSpaceName:", rgbSpace.get());
            // This send arrives back in the same replacement, now with a colour outside the named
            // space, and so reaches the original. The test against self prevents endless recursion
            // if the conversion answers the same object; a failed conversion also falls through to
            // the original.
            if (rgb && rgb != self) return objc::send<objc::Id>(rgb, "colorWithAlphaComponent:", alpha);
        }
        return originalColorWithAlpha.call<objc::Id>(self, selector, alpha);
    });
}

// The under-page colour is the system list's, as the other system colours are; grey where the list lacks it.
objc::Id underPageBackgroundColor(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("underPageBackgroundColor", nullptr, [&] {
        objc::Owned listName = nativeString("System"), key = nativeString("underPageBackgroundColor");
        objc::Id list = objc::send<objc::Id>(objc::lookUpClass("NSColorList"), "colorListNamed:", listName.get());
        objc::Id color = objc::send<objc::Id>(list, "colorWithKey:", key.get());
        // The method is added to the metaclass, so self is the colour class and grayColor is a
        // class message.
        return color ? color : objc::send<objc::Id>(self, "grayColor");
    });
}

// ICC profiles: the spaces GNUstep lacks are made from profiles built here, and a space read from a
// profile takes its model and name from the profile's own header and description.

using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

// Stores the description under "en" and "US", the same locale initWithICCProfileData asks for when
// it reads the name back. Writing the tag copies the text, so the local one is freed here.
void describe(cmsHPROFILE profile, const char* description) {
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
}

// Takes ownership of the profile passed in and closes it on return. The first save, with no
// buffer, only reports the size needed; the second fills the vector allocated from it.
std::vector<uint8_t> bytesOf(cmsHPROFILE made, const char* description) {
    Profile profile(made, &cmsCloseProfile);
    describe(profile.get(), description);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return bytes;
}

std::vector<uint8_t> adobeRGBProfile() {
    cmsCIExyY white = {0.3127, 0.3290, 1.0};  // D65
    cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    // The exponent is 2.19921875, not a rounded 2.2. One curve serves all three channels and is
    // freed once, after the profile, which holds its own copies, has been serialised.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    std::array<cmsToneCurve*, 3> curves = {gamma, gamma, gamma};
    std::vector<uint8_t> bytes = bytesOf(cmsCreateRGBProfile(&white, &primaries, curves.data()), "Adobe RGB (1998)");
    cmsFreeToneCurve(gamma);
    return bytes;
}

std::vector<uint8_t> grayGamma22Profile() {
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    // The white point is D50, the white of the ICC connection space. With this curve a stored 0.5
    // stands for a linear 0.5 ^ 2.2, about 0.22.
    std::vector<uint8_t> bytes = bytesOf(cmsCreateGrayProfile(cmsD50_xyY(), gamma), "Generic Gray Gamma 2.2 Profile");
    cmsFreeToneCurve(gamma);
    return bytes;
}

// A shared space made once from the profile and kept for the run, as the platform's own shared spaces are.
objc::Id sharedSpace(objc::Id spaceClass, const std::vector<uint8_t>& profile) {
    // The data object copies the bytes, so the caller's temporary vector may go away afterwards.
    // It comes from a convenience constructor and isn't owned here, so nothing releases it.
    objc::Id data = objc::send<objc::Id>(objc::lookUpClass("NSData"),
                                         "dataWithBytes:length:", static_cast<const void*>(profile.data()),
                                         objc::NSUInteger{profile.size()});
    // The reference from alloc is deliberately left unreleased, since callers hold the result in
    // statics. The message reaches the replaced initialiser, which gives the space its model and
    // name.
    return objc::send<objc::Id>(objc::send<objc::Id>(spaceClass, "alloc"), "initWithICCProfileData:", data);
}

objc::Id sRGBColorSpace(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("sRGBColorSpace", nullptr, [&] {
        // The static is initialised on the first call only, and C++ makes that safe across
        // threads. The profile is therefore built once, and whatever the first call produced, nil
        // included, is answered from then on. The other two shared spaces work the same way.
        static const objc::Id space = sharedSpace(self, bytesOf(cmsCreate_sRGBProfile(), "sRGB IEC61966-2.1"));
        return space;
    });
}

objc::Id adobeRGB1998ColorSpace(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("adobeRGB1998ColorSpace", nullptr, [&] {
        static const objc::Id space = sharedSpace(self, adobeRGBProfile());
        return space;
    });
}

objc::Id genericGamma22GrayColorSpace(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("genericGamma22GrayColorSpace", nullptr, [&] {
        static const objc::Id space = sharedSpace(self, grayGamma22Profile());
        return space;
    });
}

// The numbers are those of AppKit's NSColorSpaceModel. They are compared with models passed in by
// callers and written into the space's instance variable, so they can't be renumbered.
enum Model : int { kUnknownModel = -1, kGray = 0, kRGB = 1, kCMYK = 2, kLAB = 3 };

objc::Id availableColorSpacesWithModel(objc::Id self, objc::Sel, objc::NSInteger model) noexcept {
    return guarded<objc::Id>("availableColorSpacesWithModel:", nullptr, [&] {
        std::vector<const char*> names;
        if (model == kRGB)
            names = {"sRGBColorSpace", "genericRGBColorSpace", "deviceRGBColorSpace", "adobeRGB1998ColorSpace"};
        if (model == kGray) names = {"genericGrayColorSpace", "genericGamma22GrayColorSpace", "deviceGrayColorSpace"};
        if (model == kCMYK) names = {"genericCMYKColorSpace", "deviceCMYKColorSpace"};
        // Each name is a class method sent to self, some of them added by AddColorMethods. Spaces
        // that come back nil are skipped because an NSArray can't hold nil. A model without names,
        // such as LAB, gives an empty array.
        std::vector<objc::Id> spaces;
        for (const char* name : names)
            if (objc::Id space = objc::send<objc::Id>(self, name)) spaces.push_back(space);
        return objc::send<objc::Id>(objc::lookUpClass("NSArray"),
                                    "arrayWithObjects:count:", static_cast<const objc::Id*>(spaces.data()),
                                    objc::NSUInteger{spaces.size()});
    });
}

// Maps the colour space signature in a profile's header to a model; data of another kind, XYZ for
// instance, becomes unknown.
int modelOfSignature(cmsColorSpaceSignature signature) {
    switch (signature) {
        case cmsSigGrayData: return kGray;
        case cmsSigRgbData: return kRGB;
        case cmsSigCmykData: return kCMYK;
        case cmsSigLabData: return kLAB;
        default: return kUnknownModel;
    }
}

Original originalInitWithICCProfileData;
Original originalLocalizedName;

objc::Id initWithICCProfileData(objc::Id self, objc::Sel selector, objc::Id data) noexcept {
    return guarded<objc::Id>("initWithICCProfileData:", nullptr, [&]() -> objc::Id {
        // The original runs first and may answer nil or a different object, so everything below
        // works on its result and not on self.
        objc::Id space = originalInitWithICCProfileData.call<objc::Id>(self, selector, data);
        if (!space || !data) return space;
        const void* bytes = objc::send<const void*>(data, "bytes");
        auto length = objc::send<objc::NSUInteger>(data, "length");
        Profile profile(cmsOpenProfileFromMem(bytes, static_cast<cmsUInt32Number>(length)), &cmsCloseProfile);
        // Data that Little CMS can't open leaves the space just as the original initialiser made
        // it.
        if (!profile) return space;
        // Overwrites the model with the one in the header: an RGB profile stores 1, a CMYK profile
        // 2.
        instanceVariable<int>(space, "_colorSpaceModel") = modelOfSignature(cmsGetColorSpace(profile.get()));
        char description[256] = "";
        // The call returns the number of bytes written, so zero means no description was found. No
        // name is kept then, and localizedName falls back to the original. Longer descriptions are
        // cut to fit the buffer.
        if (cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", description, sizeof description) >
            0) {
            objc::Owned name = nativeString(description);
            KeptState::SetObject(space, "profileName", name.get());
        }
        return space;
    });
}

// A space read from a profile is named by the profile's description.
objc::Id localizedName(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>("localizedName", nullptr, [&] {
        objc::Id name = KeptState::Object(self, "profileName");
        return name ? name : originalLocalizedName.call<objc::Id>(self, selector);
    });
}

// GNUstep makes colours only in its own spaces: in a profile's space a colour is the calibrated colour of
// the profile's model, its components in the model's order with alpha last.
Original originalColorWithColorSpace;

objc::Id colorWithColorSpace(objc::Id self, objc::Sel selector, objc::Id space, const double* components,
                             objc::NSInteger count) noexcept {
    return guarded<objc::Id>("colorWithColorSpace:components:count:", nullptr, [&]() -> objc::Id {
        objc::Id color = originalColorWithColorSpace.call<objc::Id>(self, selector, space, components, count);
        // A colour the original could make is used unchanged. Without a space or components there
        // is nothing to build from, so its nil is passed on.
        if (color || !space || !components) return color;
        int model = objc::send<int>(space, "colorSpaceModel");
        // The count includes alpha, so RGB needs 4, grey 2 and CMYK 5. Components 1, 0.5, 0, 1 in
        // an RGB space become red 1, green 0.5, blue 0 and alpha 1.
        if (model == kRGB && count == 4)
            return objc::send<objc::Id>(self, "colorWithCalibratedRed:green:blue:alpha:", components[0], components[1],
                                        components[2], components[3]);
        if (model == kGray && count == 2)
            return objc::send<objc::Id>(self, "colorWithCalibratedWhite:alpha:", components[0], components[1]);
        if (model == kCMYK && count == 5)
            return objc::send<objc::Id>(self, "colorWithDeviceCyan:magenta:yellow:black:alpha:", components[0],
                                        components[1], components[2], components[3], components[4]);
        // Reached for LAB and unknown models, and when the count doesn't fit the model, such as
        // three components for RGB.
        return nullptr;
    });
}

}  // namespace

// Instance methods are installed on the class and class methods on its metaclass. Each replace()
// result is kept because the matching replacement calls it.
void AddColorMethods() {
    originalColorWithAlpha =
        replace(objc::lookUpClass("NSColor"),
                "colorWithAlphaComponent:", objc::function_cast<objc::Imp>(&colorWithAlphaComponent));
    add(metaclassOf("NSColor"), "underPageBackgroundColor", objc::function_cast<objc::Imp>(&underPageBackgroundColor),
        "@@:");

    objc::ClassRef space = objc::lookUpClass("NSColorSpace");
    // Registered ahead of the initialiser's replacement, which keeps a profile name on each space
    // it reads.
    KeptState::RegisterClass(space);
    objc::ClassRef spaceClass = metaclassOf("NSColorSpace");
    add(spaceClass, "sRGBColorSpace", objc::function_cast<objc::Imp>(&sRGBColorSpace), "@@:");
    add(spaceClass, "adobeRGB1998ColorSpace", objc::function_cast<objc::Imp>(&adobeRGB1998ColorSpace), "@@:");
    add(spaceClass, "genericGamma22GrayColorSpace", objc::function_cast<objc::Imp>(&genericGamma22GrayColorSpace),
        "@@:");
    // In the type string, q is the 64-bit integer model argument after self and the selector.
    add(spaceClass, "availableColorSpacesWithModel:", objc::function_cast<objc::Imp>(&availableColorSpacesWithModel),
        "@@:q");
    originalInitWithICCProfileData =
        replace(space, "initWithICCProfileData:", objc::function_cast<objc::Imp>(&initWithICCProfileData));
    originalLocalizedName = replace(space, "localizedName", objc::function_cast<objc::Imp>(&localizedName));
    originalColorWithColorSpace =
        replace(metaclassOf("NSColor"),
                "colorWithColorSpace:components:count:", objc::function_cast<objc::Imp>(&colorWithColorSpace));
}

}  // namespace gnustep

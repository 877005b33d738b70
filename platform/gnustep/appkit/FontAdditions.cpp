// Fonts over the one font index: the facts GNUstep's fonts answer as zero come from the face's own tables,
// descriptors match on their mandatory keys, and every face carries its width among its traits.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/fonts/FaceFacts.h"
#include "platform/fonts/FontIndex.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using fonts::Face;
using fonts::FontIndex;
using objc::Id;

// AppKit's trait bits, the same for a font's traits and a descriptor's symbolic traits.
constexpr uint32_t kItalic = 1u << 0, kBold = 1u << 1, kExpanded = 1u << 5, kCondensed = 1u << 6,
                   kMonoSpace = 1u << 10;
// On these scales a demibold face, at 180, stays below the bold bit. A width of 75 counts as
// condensed and one of 125 as expanded.
constexpr int kBoldWeight = 200, kNormalWidth = 100;  // fontconfig's scales

// At most one of the two bits is set. A width of exactly 100 gives 0, which withWidthTraits takes
// to mean that a member needs no change.
uint32_t widthTraits(const Face& face) {
    return (face.width < kNormalWidth ? kCondensed : 0) | (face.width > kNormalWidth ? kExpanded : 0);
}

// Any slant above zero counts as italic, so oblique faces do too. A slanted face of weight 200 and
// width 75 that is not monospaced gives 1 | 2 | 64 = 67.
uint32_t traitsOf(const Face& face) {
    return (face.slant > 0 ? kItalic : 0) | (face.weight >= kBoldWeight ? kBold : 0) | widthTraits(face) |
           (face.monospaced ? kMonoSpace : 0);
}

// Null stands for a nil name as well as for a name the index does not hold. The replaced methods
// below take null as the sign to fall back on the platform's own answer.
const Face* faceNamed(Id name) { return name ? FontIndex::Shared().ByPostScriptName(objc::toString(name).ToUTF8()) : nullptr; }

// The face is looked up afresh on each call through the font's name, so nothing has to be kept in
// step with the font object.
const Face* faceOfFont(Id font) { return faceNamed(objc::send<Id>(font, "fontName")); }

// Where the constant cannot be found, no key equals it, and faceHas then treats such a key as one
// it cannot judge.
bool isKey(Id key, const char* constant) {
    Id value = Constant(constant);
    return value && objc::send<objc::BOOL>(key, "isEqualToString:", value) != 0;
}

// ---- NSFont: facts from the face at the font's size

Original originalNumberOfGlyphs, originalUnderlinePosition, originalUnderlineThickness, originalGlyphWithName,
    originalIsFixedPitch, originalItalicAngle, originalSetUserFont, originalSetUserFixedPitchFont;

// The fact in points: font units scaled to the em at the font's size.
double pointsOf(Id font, int units) {
    // The font must have a face in the index, since the pointer is followed unchecked: callers
    // test faceOfFont first.
    const fonts::FaceFacts& facts = fonts::FactsOf(*faceOfFont(font));
    // The product with the point size is floating-point before the division, so no fraction is
    // lost: -200 units at 12 points with 1000 units to the em give -2.4. The sign is kept.
    return units * objc::send<objc::CGFloat>(font, "pointSize") / facts.unitsPerEm;
}

objc::NSUInteger numberOfGlyphs(Id self, objc::Sel selector) noexcept {
    return guarded<objc::NSUInteger>("numberOfGlyphs", 0, [&] {
        // A font outside the index gets the platform's own count. The other replaced facts below
        // follow the same pattern.
        const Face* face = faceOfFont(self);
        return face ? static_cast<objc::NSUInteger>(fonts::FactsOf(*face).glyphCount)
                    : originalNumberOfGlyphs.call<objc::NSUInteger>(self, selector);
    });
}

objc::CGFloat underlinePosition(Id self, objc::Sel selector) noexcept {
    return guarded<objc::CGFloat>("underlinePosition", 0, [&] {
        const Face* face = faceOfFont(self);
        return face ? pointsOf(self, fonts::FactsOf(*face).underlinePosition)
                    : originalUnderlinePosition.call<objc::CGFloat>(self, selector);
    });
}

objc::CGFloat underlineThickness(Id self, objc::Sel selector) noexcept {
    return guarded<objc::CGFloat>("underlineThickness", 0, [&] {
        const Face* face = faceOfFont(self);
        return face ? pointsOf(self, fonts::FactsOf(*face).underlineThickness)
                    : originalUnderlineThickness.call<objc::CGFloat>(self, selector);
    });
}

objc::CGFloat italicAngle(Id self, objc::Sel selector) noexcept {
    return guarded<objc::CGFloat>("italicAngle", 0, [&] {
        const Face* face = faceOfFont(self);
        // The angle is handed on unscaled, because it does not depend on the point size as the
        // underline facts do.
        return face ? fonts::FactsOf(*face).italicAngle : originalItalicAngle.call<objc::CGFloat>(self, selector);
    });
}

// The back-end's glyph is the character code (the layout manager makes 65 for "A"): the name goes through
// the face's character map.
unsigned glyphWithName(Id self, objc::Sel selector, Id name) noexcept {
    return guarded<unsigned>("glyphWithName:", 0, [&] {
        const Face* face = faceOfFont(self);
        // A nil name goes to the platform's method too, since there is no text to look up in the
        // character map.
        if (!face || !name) return originalGlyphWithName.call<unsigned>(self, selector, name);
        return fonts::CharacterForGlyphName(*face, objc::toString(name).ToUTF8());
    });
}

objc::BOOL isFixedPitch(Id self, objc::Sel selector) noexcept {
    return guarded<objc::BOOL>("isFixedPitch", 0, [&]() -> objc::BOOL {
        const Face* face = faceOfFont(self);
        if (!face) return originalIsFixedPitch.call<objc::BOOL>(self, selector);
        // Either source is enough: the index's flag or the face's own table. The monospace bit in
        // traitsOf reads the index's flag alone, so the two answers can differ for one face.
        return face->monospaced || fonts::FactsOf(*face).fixedPitch ? 1 : 0;
    });
}

// No face here has vertical variants.
objc::BOOL isVertical(Id, objc::Sel) noexcept { return 0; }
Id verticalFont(Id, objc::Sel) noexcept { return nullptr; }

// A nil font puts the platform's default back: both the name and the size setting go (the platform
// itself stores a size of infinity, whose font then cannot be found).
void forgetUserFont(const char* key) {
    Id defaults = objc::send<Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults");
    // The size is stored under the same key with "Size" added: "NSUserFont" clears both
    // "NSUserFont" and "NSUserFontSize".
    for (std::string name : {std::string(key), std::string(key) + "Size"})
        objc::send(defaults, "removeObjectForKey:", AutoreleasedString(name));
    // Pushes the removal out to the stored defaults now rather than at some later save.
    objc::send<objc::BOOL>(defaults, "synchronize");
}

void setUserFont(Id self, objc::Sel selector, Id font) noexcept {
    // The setter has no result, but guarded is used here with a value type, so the body returns a
    // 0 that nobody reads.
    guarded<int>("setUserFont:", 0, [&] {
        originalSetUserFont.call<void>(self, selector, font);  // drops the font kept for the role
        // This has to follow the platform's setter, which for nil stores a size of its own.
        // Clearing the keys first would leave that size behind.
        if (!font) forgetUserFont("NSUserFont");
        return 0;
    });
}

void setUserFixedPitchFont(Id self, objc::Sel selector, Id font) noexcept {
    guarded<int>("setUserFixedPitchFont:", 0, [&] {
        originalSetUserFixedPitchFont.call<void>(self, selector, font);
        // The same order as in setUserFont, here for "NSUserFixedPitchFont" and
        // "NSUserFixedPitchFontSize".
        if (!font) forgetUserFont("NSUserFixedPitchFont");
        return 0;
    });
}

// ---- NSFontDescriptor: matching on the mandatory keys

Original originalSymbolicTraits, originalDescriptorWithMatrix;

// Whether the face has the descriptor's value for the key. Size and matrix fit every (scalable) face, and
// a key the face cannot be judged by excludes nothing.
bool faceHas(const Face& face, Id descriptor, Id key) {
    Id value = objc::send<Id>(descriptor, "objectForKey:", key);
    // A mandatory key for which the descriptor holds no value sets no condition, so the face
    // passes.
    if (!value) return true;
    // Converted only in the branches that compare text, because the value under the traits key is
    // a dictionary and not a string.
    auto text = [&] { return objc::toString(value).ToUTF8(); };
    // A face can carry several family names, and a match with one of them is enough. The
    // comparison is exact, including case.
    if (isKey(key, "NSFontFamilyAttribute"))
        return std::find(face.families.begin(), face.families.end(), text()) != face.families.end();
    if (isKey(key, "NSFontNameAttribute")) return face.postScriptName == text();
    if (isKey(key, "NSFontFaceAttribute")) return face.style == text();
    if (isKey(key, "NSFontVisibleNameAttribute")) return face.fullName == text();
    if (isKey(key, "NSFontTraitsAttribute")) {
        Id symbolic = objc::send<Id>(value, "objectForKey:", Constant("NSFontSymbolicTrait"));
        uint32_t wanted = objc::send<unsigned>(symbolic, "unsignedIntValue");
        // The wanted bits must all be present, but the face may have more. A face with 67 (italic,
        // bold, condensed) fits a wish for bold, 2, but not for bold and expanded, 34, since 67 &
        // 34 is 2. A wish of 0 fits every face.
        return (traitsOf(face) & wanted) == wanted;
    }
    return true;
}

std::vector<Id> keysOf(Id descriptor, Id keys) {
    // Without a key set, each attribute the descriptor holds becomes mandatory.
    // availableFontNamesMatching relies on this by passing null.
    Id array = keys ? objc::send<Id>(keys, "allObjects")
                    : objc::send<Id>(objc::send<Id>(descriptor, "fontAttributes"), "allKeys");
    // The list holds plain object pointers and retains nothing, so it is meant for use within the
    // current call.
    std::vector<Id> list;
    for (objc::NSUInteger n = 0, count = objc::send<objc::NSUInteger>(array, "count"); n < count; ++n)
        list.push_back(objc::send<Id>(array, "objectAtIndex:", n));
    return list;
}

std::vector<const Face*> matchingFaces(Id descriptor, Id keys) {
    std::vector<Id> required = keysOf(descriptor, keys);
    std::vector<const Face*> faces;
    // Faces are tested and kept in the index's order, which decides the one matchingDescriptor
    // picks. With no required keys the test holds for every face, and the whole index is returned.
    for (const Face& face : FontIndex::Shared().Faces())
        if (std::all_of(required.begin(), required.end(), [&](Id key) { return faceHas(face, descriptor, key); }))
            faces.push_back(&face);
    return faces;
}

// The descriptor names the face but stores no traits. symbolicTraits later finds them by looking
// up the name put in here.
Id descriptorOf(const Face& face) {
    Id attributes = objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    auto put = [&](const std::string& value, const char* key) {
        objc::send(attributes, "setObject:forKey:", AutoreleasedString(value), Constant(key));
    };
    put(face.postScriptName, "NSFontNameAttribute");
    // Only the first family name is given. A face without one gets an empty string, so the
    // dictionary is never handed a nil object.
    put(face.families.empty() ? std::string() : face.families.front(), "NSFontFamilyAttribute");
    put(face.style, "NSFontFaceAttribute");
    return objc::send<Id>(objc::lookUpClass("NSFontDescriptor"), "fontDescriptorWithFontAttributes:", attributes);
}

Id matchingDescriptors(Id self, objc::Sel, Id keys) noexcept {
    return guarded<Id>("matchingFontDescriptorsWithMandatoryKeys:", nullptr, [&] {
        // When nothing matches, the answer is this empty array and not nil, unlike the
        // single-descriptor method below.
        Id matches = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
        for (const Face* face : matchingFaces(self, keys)) objc::send(matches, "addObject:", descriptorOf(*face));
        return matches;
    });
}

Id matchingDescriptor(Id self, objc::Sel, Id keys) noexcept {
    return guarded<Id>("matchingFontDescriptorWithMandatoryKeys:", nullptr, [&]() -> Id {
        std::vector<const Face*> faces = matchingFaces(self, keys);
        // The first match in the index's order wins; there is no ranking by closeness. Nil means
        // that no face has all the mandatory values.
        return faces.empty() ? nullptr : descriptorOf(*faces.front());
    });
}

// A font's descriptor holds its name and size only: the traits are the face's own.
unsigned symbolicTraits(Id self, objc::Sel selector) noexcept {
    return guarded<unsigned>("symbolicTraits", 0, [&] {
        // Traits set explicitly on the descriptor take precedence: the face is then left null and
        // the platform's method answers. Only without them is the face looked up by name, and an
        // unknown name also falls back to the platform.
        const Face* face = objc::send<Id>(self, "objectForKey:", Constant("NSFontTraitsAttribute"))
                               ? nullptr
                               : faceNamed(objc::send<Id>(self, "objectForKey:", Constant("NSFontNameAttribute")));
        return face ? traitsOf(*face) : originalSymbolicTraits.call<unsigned>(self, selector);
    });
}

// No matrix means the identity: the descriptor without a matrix attribute.
Id descriptorWithMatrix(Id self, objc::Sel selector, Id matrix) noexcept {
    return guarded<Id>("fontDescriptorWithMatrix:", nullptr, [&] {
        if (matrix) return originalDescriptorWithMatrix.call<Id>(self, selector, matrix);
        // The attributes are edited in a copy, so the receiver keeps its matrix. The copy is owned
        // here, and held releases it on leaving, also when a later step throws.
        Id attributes = objc::send<Id>(objc::send<Id>(self, "fontAttributes"), "mutableCopy");
        objc::Owned held(attributes);
        objc::send(attributes, "removeObjectForKey:", Constant("NSFontMatrixAttribute"));
        // Built through the receiver's own class, so a subclass of the descriptor yields its own
        // kind.
        return objc::send<Id>(objc::classOf(self), "fontDescriptorWithFontAttributes:", attributes);
    });
}

// ---- NSFontManager and the font enumerator

Original originalLocalizedName, originalTraitsOfFont, originalSharedEnumerator, originalSetEnabled;

// The platform reads the enabled state off a font panel, which is not there until asked for: the manager
// keeps the state itself, enabled until it is told otherwise.
objc::BOOL isEnabled(Id self, objc::Sel) noexcept {
    return guarded<objc::BOOL>("isEnabled", 1, [&] { return KeptState::Integer(self, "fontManagerEnabled", 1) ? 1 : 0; });
}

void setEnabled(Id self, objc::Sel selector, objc::BOOL flag) noexcept {
    guarded<int>("setEnabled:", 0, [&] {
        // The platform's setter still runs, so that its own side of the change takes place. The
        // kept value written after it is the one isEnabled reads.
        originalSetEnabled.call<void>(self, selector, flag);
        KeptState::SetInteger(self, "fontManagerEnabled", flag ? 1 : 0);
        return 0;
    });
}

Id availableFontNamesMatching(Id, objc::Sel, Id descriptor) noexcept {
    return guarded<Id>("availableFontNamesMatchingFontDescriptor:", nullptr, [&] {
        Id names = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
        // A nil descriptor gives an empty list. Otherwise the null key set makes all the
        // descriptor's attributes mandatory.
        if (descriptor)
            for (const Face* face : matchingFaces(descriptor, nullptr))
                objc::send(names, "addObject:", AutoreleasedString(face->postScriptName));
        return names;
    });
}

Id localizedName(Id self, objc::Sel selector, Id family, Id face) noexcept {
    return guarded<Id>("localizedNameForFamily:face:", nullptr, [&] {
        // With no face asked for, the family name itself is the answer, returned as it was passed
        // in.
        return face ? originalLocalizedName.call<Id>(self, selector, family, face) : family;
    });
}

unsigned traitsOfFont(Id self, objc::Sel selector, Id font) noexcept {
    return guarded<unsigned>("traitsOfFont:", 0, [&] {
        const Face* face = font ? faceOfFont(font) : nullptr;
        // Width bits are only added and the platform's bits are never cleared: its answer of 2 for
        // a bold font of width 75 becomes 2 | 64 = 66.
        return originalTraitsOfFont.call<unsigned>(self, selector, font) | (face ? widthTraits(*face) : 0);
    });
}

// Each family member is (PostScript name, face, weight, traits): condensed and expanded members get
// their width traits, so that a trait conversion stays within the font's own width.
Id withWidthTraits(Id member) {
    // The index is spelled as NSUInteger because send passes an argument in the type it is given,
    // and a bare 0 would go as an int.
    const Face* face = faceNamed(objc::send<Id>(member, "objectAtIndex:", objc::NSUInteger{0}));
    const objc::NSUInteger traitsAt = 3;
    // A member that needs no change, or is too short to have a traits entry, comes back as the
    // same pointer. The caller compares pointers to tell whether it owns the result.
    if (!face || widthTraits(*face) == 0 || objc::send<objc::NSUInteger>(member, "count") <= traitsAt) return member;
    Id copy = objc::send<Id>(member, "mutableCopy");
    objc::Owned held(copy);
    unsigned traits = objc::send<unsigned>(objc::send<Id>(member, "objectAtIndex:", traitsAt), "unsignedIntValue");
    // The new bits join those already there: a bold member, 2, of an expanded face becomes 2 | 32
    // = 34.
    objc::send(copy, "replaceObjectAtIndex:withObject:", traitsAt,
               objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithUnsignedInt:", traits | widthTraits(*face)));
    return objc::send<Id>(copy, "copy");  // owned: the caller hands it to the family's list
}

void giveMembersTheirWidths(Id enumerator) {
    // Reads the enumerator's own dictionary of families, which is then changed in place, so later
    // readers of it see the widened members.
    Id families = instanceVariable<Id>(enumerator, "allFontFamilies");
    // The keys are taken as a separate array first, so replacing values in the dictionary during
    // the loop does not disturb the walk.
    Id names = objc::send<Id>(families, "allKeys");
    for (objc::NSUInteger n = 0, count = objc::send<objc::NSUInteger>(names, "count"); n < count; ++n) {
        Id name = objc::send<Id>(names, "objectAtIndex:", n);
        Id members = objc::send<Id>(families, "objectForKey:", name);
        Id fixed = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
        for (objc::NSUInteger m = 0, total = objc::send<objc::NSUInteger>(members, "count"); m < total; ++m) {
            Id member = objc::send<Id>(members, "objectAtIndex:", m);
            Id widened = withWidthTraits(member);
            objc::send(fixed, "addObject:", widened);
            // The array retains what it is given, so the copy made by withWidthTraits is released
            // here once. An unchanged member still belongs to the old list and must not be
            // released.
            if (widened != member) objc::send(widened, "release");
        }
        objc::send(families, "setObject:forKey:", fixed, name);
    }
}

Id sharedEnumerator(Id self, objc::Sel selector) noexcept {
    return guarded<Id>("sharedEnumerator", nullptr, [&] {
        Id enumerator = originalSharedEnumerator.call<Id>(self, selector);
        // One flag for the whole process: the shared enumerator's lists are reworked on the first
        // call that yields one. A nil result leaves the flag unset, so the next call tries again.
        static bool widened = false;
        if (enumerator && !widened) {
            // Set before the work starts, so a failure partway through is not retried on later
            // calls.
            widened = true;
            giveMembersTheirWidths(enumerator);
        }
        return enumerator;
    });
}

}  // namespace

void AddFontMethods() {
    objc::ClassRef font = objc::lookUpClass("NSFont");
    objc::ClassRef descriptor = objc::lookUpClass("NSFontDescriptor");
    objc::ClassRef manager = objc::lookUpClass("NSFontManager");
    // Nothing is installed unless all three classes are there, since the methods below are spread
    // over them.
    if (!font || !descriptor || !manager) return;
    // replace hands back the implementation it displaced, and the new method calls that as its
    // fallback. Where the result is dropped further down, the new method never falls back.
    originalNumberOfGlyphs = replace(font, "numberOfGlyphs", objc::function_cast<objc::Imp>(&numberOfGlyphs));
    originalUnderlinePosition = replace(font, "underlinePosition", objc::function_cast<objc::Imp>(&underlinePosition));
    originalUnderlineThickness = replace(font, "underlineThickness", objc::function_cast<objc::Imp>(&underlineThickness));
    originalGlyphWithName = replace(font, "glyphWithName:", objc::function_cast<objc::Imp>(&glyphWithName));
    originalIsFixedPitch = replace(font, "isFixedPitch", objc::function_cast<objc::Imp>(&isFixedPitch));
    originalItalicAngle = replace(font, "italicAngle", objc::function_cast<objc::Imp>(&italicAngle));
    // The type string describes the call to the runtime: an unsigned char result, 16 bytes of
    // arguments, self at offset 0 and the selector at 8.
    add(font, "isVertical", objc::function_cast<objc::Imp>(&isVertical), "C16@0:8");
    add(font, "verticalFont", objc::function_cast<objc::Imp>(&verticalFont), "@16@0:8");
    // The user font setters are class methods, so they are replaced on the metaclass.
    originalSetUserFont = replace(metaclassOf("NSFont"), "setUserFont:", objc::function_cast<objc::Imp>(&setUserFont));
    originalSetUserFixedPitchFont = replace(metaclassOf("NSFont"), "setUserFixedPitchFont:", objc::function_cast<objc::Imp>(&setUserFixedPitchFont));
    replace(descriptor, "matchingFontDescriptorsWithMandatoryKeys:", objc::function_cast<objc::Imp>(&matchingDescriptors));
    replace(descriptor, "matchingFontDescriptorWithMandatoryKeys:", objc::function_cast<objc::Imp>(&matchingDescriptor));
    originalSymbolicTraits = replace(descriptor, "symbolicTraits", objc::function_cast<objc::Imp>(&symbolicTraits));
    originalDescriptorWithMatrix = replace(descriptor, "fontDescriptorWithMatrix:", objc::function_cast<objc::Imp>(&descriptorWithMatrix));
    replace(manager, "availableFontNamesMatchingFontDescriptor:", objc::function_cast<objc::Imp>(&availableFontNamesMatching));
    originalLocalizedName = replace(manager, "localizedNameForFamily:face:", objc::function_cast<objc::Imp>(&localizedName));
    originalTraitsOfFont = replace(manager, "traitsOfFont:", objc::function_cast<objc::Imp>(&traitsOfFont));
    // Registered before the two methods that keep the enabled state on the manager are put in
    // place.
    KeptState::RegisterClass(manager);
    replace(manager, "isEnabled", objc::function_cast<objc::Imp>(&isEnabled));
    originalSetEnabled = replace(manager, "setEnabled:", objc::function_cast<objc::Imp>(&setEnabled));
    // The enumerator class is looked up separately: without it the font, descriptor and manager
    // methods still stand, and only the width bits in the family lists are left out.
    if (objc::lookUpClass("GSFontEnumerator"))
        originalSharedEnumerator = replace(metaclassOf("GSFontEnumerator"), "sharedEnumerator", objc::function_cast<objc::Imp>(&sharedEnumerator));
}

}  // namespace gnustep

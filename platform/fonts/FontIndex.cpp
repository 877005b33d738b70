/*
 * Builds a list of installed faces from one fontconfig query and looks them up by name, family or
 * reference. listedFaces runs the query, faceOf copies each pattern into a Face, and the sorted
 * order then decides the reference numbers. The list is not altered after construction, so the
 * pointers the lookups hand out stay good as long as the index does.
 */
#include "platform/fonts/FontIndex.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <tuple>

namespace fonts {

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using ObjectSet = std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)>;
using FontSet = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

std::string text(FcPattern* pattern, const char* object, int n = 0) {
    // The pattern owns the string found here; returning std::string copies it before the font set
    // is destroyed.
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, n, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

int integer(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    // The result code can be ignored: when the property is missing or is no single number, value
    // keeps the fallback.
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

Face faceOf(FcPattern* pattern) {
    Face face;
    face.file = text(pattern, FC_FILE);
    face.index = integer(pattern, FC_INDEX, 0);
    face.postScriptName = text(pattern, FC_POSTSCRIPT_NAME);
    face.style = text(pattern, FC_STYLE);
    // Family names are numbered from 0, and the first number without a value ends the list.
    for (int n = 0;; ++n) {
        std::string family = text(pattern, FC_FAMILY, n);
        if (family.empty()) break;
        face.families.push_back(family);
    }
    // A face without a full name of its own is named as the platform names it: family, then style.
    face.fullName = text(pattern, FC_FULLNAME);
    // The check for a family also guards front(), which must not be called on an empty vector.
    if (face.fullName.empty() && !face.families.empty())
        face.fullName = face.style.empty() ? face.families.front() : face.families.front() + " " + face.style;
    face.weight = integer(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    face.slant = integer(pattern, FC_SLANT, FC_SLANT_ROMAN);
    face.width = integer(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    // Only FC_MONO counts; a face that states no spacing is taken as proportional.
    face.monospaced = integer(pattern, FC_SPACING, FC_PROPORTIONAL) == FC_MONO;
    return face;
}

std::vector<Face> listedFaces() {
    FcInit();
    // An empty pattern sets no conditions, so it matches every font.
    Pattern all(FcPatternCreate(), &FcPatternDestroy);
    // Listed patterns carry only the properties named here. One that faceOf reads but this set
    // omits would silently come back as empty text or its fallback.
    ObjectSet objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FAMILY, FC_STYLE,
                                       FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING, nullptr),
                      &FcObjectSetDestroy);
    FontSet set(FcFontList(nullptr, all.get(), objects.get()), &FcFontSetDestroy);
    std::vector<Face> faces;
    for (int n = 0; set && n < set->nfont; ++n) {
        Face face = faceOf(set->fonts[n]);
        // A face without a file cannot be opened and one without a PostScript name cannot be found
        // by it, so both are left out before numbering.
        if (!face.file.empty() && !face.postScriptName.empty()) faces.push_back(std::move(face));
    }
    // fontconfig lists in no fixed order; file and index give each face the same place on every run.
    std::sort(faces.begin(), faces.end(),
              [](const Face& a, const Face& b) { return std::tie(a.file, a.index) < std::tie(b.file, b.index); });
    // Must follow the sort, because ByReference uses the number as a position. Counting from 1
    // leaves 0 free to mean no face.
    for (size_t n = 0; n < faces.size(); ++n) faces[n].reference = static_cast<uint32_t>(n + 1);
    return faces;
}

}  // namespace

FontIndex::FontIndex() : faces_(listedFaces()) {}

const FontIndex& FontIndex::Shared() {
    // Kept for the whole run: faces are still asked for while the process's statics are destroyed.
    static const FontIndex& index = *new FontIndex;
    return index;
}

// Scans in index order, so when faces share a full name the first by file and index wins.
const Face* FontIndex::ByFullName(std::string_view name) const {
    auto at = std::find_if(faces_.begin(), faces_.end(), [&](const Face& face) { return face.fullName == name; });
    return at == faces_.end() ? nullptr : &*at;
}

const Face* FontIndex::ByPostScriptName(std::string_view name) const {
    auto at = std::find_if(faces_.begin(), faces_.end(), [&](const Face& face) { return face.postScriptName == name; });
    return at == faces_.end() ? nullptr : &*at;
}

const Face* FontIndex::ByReference(uint32_t reference) const {
    // The lower bound is tested before subtracting, since 0 - 1 would wrap to a huge unsigned
    // index. Reference 3 gives faces_[2].
    return reference >= 1 && reference <= faces_.size() ? &faces_[reference - 1] : nullptr;
}

// An unknown family gives an empty vector; the pointers refer to the index's own faces.
std::vector<const Face*> FontIndex::Family(std::string_view family) const {
    std::vector<const Face*> members;
    for (const Face& face : faces_)
        if (std::find(face.families.begin(), face.families.end(), family) != face.families.end()) members.push_back(&face);
    return members;
}

}  // namespace fonts

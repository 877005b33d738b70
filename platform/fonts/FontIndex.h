#pragma once
// The one index of installed fonts, read from fontconfig, the same set that GNUstep's cairo back-end
// draws with. ATS, AppKit's font fixes and Quartz all find their faces here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fonts {

// One installed face as fontconfig lists it.
struct Face {
    std::string file;
    int index = 0;                      // the face's index inside its file
    std::string postScriptName;         // "DejaVuSans-Bold"
    std::string fullName;               // "DejaVu Sans Bold"
    std::vector<std::string> families;  // "DejaVu Sans", then any further names ("DejaVu Sans Condensed")
    std::string style;                  // "Bold", the first style name
    int weight = 0;                     // fontconfig's scale: 80 regular, 200 bold
    int slant = 0;                      // 0 roman, 100 italic, 110 oblique
    int width = 100;                    // 100 normal, below condensed, above expanded
    bool monospaced = false;
    uint32_t reference = 0;             // stable and nonzero for the run: its place in the index plus one
};

class FontIndex {
public:
    // Built from fontconfig's configuration on the first call and kept for the run.
    static const FontIndex& Shared();

    const std::vector<Face>& Faces() const { return faces_; }
    // Each answers the face or nullptr; names match exactly, as fontconfig lists them.
    const Face* ByFullName(std::string_view name) const;
    const Face* ByPostScriptName(std::string_view name) const;
    const Face* ByReference(uint32_t reference) const;
    // The faces that list the family among their names, in index order.
    std::vector<const Face*> Family(std::string_view family) const;

private:
    FontIndex();
    std::vector<Face> faces_;
};

}  // namespace fonts

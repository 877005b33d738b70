/*
 * Answers the C calls for the type ids of the Quartz types. Each call goes through typeID for its
 * type's name to QuartzObject::TypeID, which builds and registers the class if need be, so an id
 * can be asked for before any object of the type exists.
 */
#include "platform/coregraphics/Color.h"
#include "platform/coregraphics/DataProvider.h"
#include "platform/coregraphics/Path.h"
#include "platform/framework/Guarded.h"

using coregraphics::QuartzObject;

namespace {

// Each type's id is asked of the registry once and kept; 0, the id of no type, while the registry fails.
template <const char* const& Name>
CFTypeID typeID() {
    return framework::guarded(CFTypeID{0}, [] {
        // Initialised once even when threads race. If the initialiser throws, the static stays
        // unset and the next call tries again.
        static const CFTypeID id = QuartzObject::TypeID(Name);
        return id;
    });
}

// Named constants because the template takes a reference to a pointer with static storage. The
// registry looks types up by this text, so it must match the kTypeName the objects are made with,
// as "CGPattern" does; another spelling would register a second type.
constexpr const char* kContext = "CGContext";
constexpr const char* kFont = "CGFont";
constexpr const char* kFunction = "CGFunction";
constexpr const char* kImage = "CGImage";
constexpr const char* kPattern = "CGPattern";
constexpr const char* kPDFDocument = "CGPDFDocument";
constexpr const char* kPDFPage = "CGPDFPage";
constexpr const char* kShading = "CGShading";

}  // namespace

extern "C" {

CFTypeID CGColorGetTypeID(void) { return typeID<coregraphics::Color::kTypeName>(); }
CFTypeID CGColorSpaceGetTypeID(void) { return typeID<coregraphics::ColorSpace::kTypeName>(); }
CFTypeID CGContextGetTypeID(void) { return typeID<kContext>(); }
CFTypeID CGDataProviderGetTypeID(void) { return typeID<coregraphics::DataProvider::kTypeName>(); }
CFTypeID CGFontGetTypeID(void) { return typeID<kFont>(); }
CFTypeID CGFunctionGetTypeID(void) { return typeID<kFunction>(); }
CFTypeID CGImageGetTypeID(void) { return typeID<kImage>(); }
CFTypeID CGPathGetTypeID(void) { return typeID<coregraphics::Path::kTypeName>(); }
CFTypeID CGPatternGetTypeID(void) { return typeID<kPattern>(); }
CFTypeID CGPDFDocumentGetTypeID(void) { return typeID<kPDFDocument>(); }
CFTypeID CGPDFPageGetTypeID(void) { return typeID<kPDFPage>(); }
CFTypeID CGShadingGetTypeID(void) { return typeID<kShading>(); }

}  // extern "C"

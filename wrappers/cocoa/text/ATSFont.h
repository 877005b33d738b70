#pragma once
#include <cstdint>

#include "platform/framework/FolderItem.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Runtime.h"

namespace ATSForFonts {

// The platform's metrics record as the ATS metrics functions fill it: a version, then CGFloats.
struct ATSFontMetrics {
    uint32_t version = 0;
    objc::CGFloat ascent = 0;
    objc::CGFloat descent = 0;
    objc::CGFloat leading = 0;
    objc::CGFloat avgAdvanceWidth = 0;
    objc::CGFloat maxAdvanceWidth = 0;
    objc::CGFloat minLeftSideBearing = 0;
    objc::CGFloat minRightSideBearing = 0;
    objc::CGFloat stemWidth = 0;
    objc::CGFloat stemHeight = 0;
    objc::CGFloat capHeight = 0;
    objc::CGFloat xHeight = 0;
    objc::CGFloat italicAngle = 0;
    objc::CGFloat underlinePosition = 0;
    objc::CGFloat underlineThickness = 0;
};

// One font of Apple Type Services, found by its full or PostScript name. Every ATS function is bound by
// name from "Carbon.framework" at the call: FunctionNotFoundException when it is missing.
class ATSFont : public framework::Object {
public:
    ATSFont() = default;  // no font: reference 0
    explicit ATSFont(uint32_t reference) : ATSFontRef(reference) {}

    // Nil when no installed font has the name.
    static framework::Ref<ATSFont> FindFromName(const framework::String& name);
    static framework::Ref<ATSFont> FindFromPostScriptName(const framework::String& name);

    // "" for no font or when ATS answers an error; nothing is asked for no font.
    framework::String Name() const;
    framework::String PostScriptName() const;

    // The record as ATS leaves it, zero where it wrote nothing.
    virtual ATSFontMetrics HorizontalMetrics() const;
    virtual ATSFontMetrics VerticalMetrics() const;
    virtual uint32_t Operator_Convert() const { return ATSFontRef; }
    // The file that holds the font; nil when ATS cannot say or offers no file function.
    virtual framework::Ref<framework::FolderItem> File() const;

    framework::String ClassName() const override { return "ATSForFonts.ATSFont"; }

private:
    uint32_t ATSFontRef = 0;
};

}  // namespace ATSForFonts

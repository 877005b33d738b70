#pragma once
#include "platform/framework/gui/Picture.h"
#include "wrappers/core/CMTime.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSData;
class NSDate;
class NSDictionary;
class NSLocale;
class NSNumber;

// One native metadata entry of a media asset or track (AVMetadataItem): its keys and its value in each
// of the platform's forms, read only.
class AVMetadataItem : public NSObject {
public:
    using NSObject::NSObject;

    framework::Ref<NSObject> Key() const;  // the most specific wrapper; nil for nil
    framework::String KeySpace() const;    // "" for nil, as the other strings
    framework::String CommonKey() const;
    framework::Ref<NSObject> Value() const;
    framework::String StringValue() const;
    framework::Ref<NSNumber> NumberValue() const;
    framework::Ref<NSDate> DateValue() const;
    framework::Ref<NSData> DataValue() const;
    // The picture the data holds, directly or as the "data" entry of a property-list dictionary; nil,
    // and nothing raised, for anything else.
    framework::Ref<framework::gui::Picture> PictureValue() const;
    framework::Ref<NSLocale> Locale() const;
    framework::Ref<NSDictionary> ExtraAttributes() const;
    CMTime Time() const;
    CMTime Duration() const;
    double DurationInSeconds() const;

    framework::String ClassName() const override { return "Cocoa.AVMetadataItem"; }

private:
    static objc::ClassRef ClassRef();
    framework::String StringAnswer(const char* selector) const;
    framework::Ref<NSObject> MostSpecific(const char* selector) const;
};

}  // namespace Cocoa

#pragma once
#include <vector>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class AVAsset;
class AVMetadataItem;
class NSString;

// One track of a native media asset (AVAssetTrack), read only.
class AVAssetTrack : public NSObject {
public:
    using NSObject::NSObject;

    virtual std::vector<framework::Ref<NSString>> AvailableMetadataFormats();
    // Empty where the track lacks the message.
    virtual std::vector<framework::Ref<NSString>> AvailableTrackAssociationTypes();
    virtual std::vector<framework::Ref<AVMetadataItem>> CommonMetadata();
    virtual std::vector<framework::Ref<AVMetadataItem>> MetadataForFormat(const framework::Ref<NSString>& format);

    framework::Ref<AVAsset> Asset() const;  // a new wrapper each time; nil once the asset is gone
    bool Enabled() const;
    framework::Ref<NSString> ExtendedLanguageTag() const;
    framework::Ref<NSString> LanguageCode() const;
    framework::Ref<NSString> MediaType() const;
    float PreferredVolume() const;

    framework::String ClassName() const override { return "Cocoa.AVAssetTrack"; }
};

}  // namespace Cocoa

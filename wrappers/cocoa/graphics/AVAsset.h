#pragma once
#include <vector>

#include "wrappers/core/CMTime.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class AVAssetTrack;
class AVMetadataItem;
class NSString;
class NSURL;

// A native media asset (AVAsset): its tracks, metadata and timing, read only. The classes are found by
// name once the media layer is in the process; the wrappers never load it.
class AVAsset : public NSObject {
public:
    using NSObject::NSObject;

    // Nil when the native answer is, and for the rest of the run when no AVAsset class was there at the
    // first call.
    static framework::Ref<AVAsset> AssetWithURL(const framework::Ref<NSURL>& url);

    virtual std::vector<framework::Ref<NSString>> AvailableMetadataFormats();
    virtual std::vector<framework::Ref<AVMetadataItem>> CommonMetadata();
    virtual std::vector<framework::Ref<AVMetadataItem>> MetadataForFormat(const framework::Ref<NSString>& format);
    virtual std::vector<framework::Ref<AVAssetTrack>> Tracks();

    framework::Ref<AVMetadataItem> CreationDate() const;  // nil where the asset lacks the message
    CMTime Duration() const;
    double DurationInSeconds() const;
    bool HasProtectedContent() const;
    framework::Ref<NSString> Lyrics() const;
    float PreferredRate() const;
    float PreferredVolume() const;

    framework::String ClassName() const override { return "Cocoa.AVAsset"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa

/*
 * Reads one track of a media asset by messaging the wrapped native track. Tracks are handed out by
 * AVAsset::Tracks, and Asset leads back to the owner, so nothing here creates a track or needs a
 * class object. Lists come back as vectors of wrappers, text as NSString wrappers.
 */
#include "wrappers/cocoa/graphics/AVAssetTrack.h"

#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/graphics/AVAsset.h"
#include "wrappers/cocoa/graphics/AVMetadataItem.h"
#include "wrappers/cocoa/graphics/WrappedElements.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

using framework::Ref;
using objc::Id;

namespace {
const bool registered = RegisterWrapper<AVAssetTrack>("AVAssetTrack");
}

std::vector<Ref<NSString>> AVAssetTrack::AvailableMetadataFormats() {
    return WrappedElements<NSString>(objc::send<Id>(Operator_Convert(), "availableMetadataFormats"));
}

std::vector<Ref<NSString>> AVAssetTrack::AvailableTrackAssociationTypes() {
    Id track = Operator_Convert();
    // An unimplemented message would raise an Objective-C exception, so a track without this one
    // yields an empty list, which looks the same as a track with no association types.
    if (!FromBOOL(objc::send<objc::BOOL>(track, "respondsToSelector:", objc::selector("availableTrackAssociationTypes"))))
        return {};
    return WrappedElements<NSString>(objc::send<Id>(track, "availableTrackAssociationTypes"));
}

std::vector<Ref<AVMetadataItem>> AVAssetTrack::CommonMetadata() {
    return WrappedElements<AVMetadataItem>(objc::send<Id>(Operator_Convert(), "commonMetadata"));
}

std::vector<Ref<AVMetadataItem>> AVAssetTrack::MetadataForFormat(const Ref<NSString>& format) {
    return WrappedElements<AVMetadataItem>(objc::send<Id>(Operator_Convert(), "metadataForFormat:", NativeOf(format.get())));
}

// The native track refers to its asset weakly, so holding a track does not keep the asset alive;
// callers that need both must hold both.
Ref<AVAsset> AVAssetTrack::Asset() const { return WrapUnowned<AVAsset>(objc::send<Id>(Operator_Convert(), "asset")); }

bool AVAssetTrack::Enabled() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "enabled")); }

Ref<NSString> AVAssetTrack::ExtendedLanguageTag() const {
    return WrapUnowned<NSString>(objc::send<Id>(Operator_Convert(), "extendedLanguageTag"));
}

Ref<NSString> AVAssetTrack::LanguageCode() const {
    return WrapUnowned<NSString>(objc::send<Id>(Operator_Convert(), "languageCode"));
}

// The platform's media types are four-character texts, such as "vide" for video and "soun" for
// audio.
Ref<NSString> AVAssetTrack::MediaType() const { return WrapUnowned<NSString>(objc::send<Id>(Operator_Convert(), "mediaType")); }

float AVAssetTrack::PreferredVolume() const { return objc::send<float>(Operator_Convert(), "preferredVolume"); }

}  // namespace Cocoa

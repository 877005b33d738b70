/*
 * Makes media assets from URLs and reads their tracks, metadata and timing through Objective-C
 * messages. AssetWithURL is the entry point and the one place that needs the class object; the
 * other calls message the wrapped asset. Native arrays become vectors of typed wrappers through
 * WrappedElements, and single objects pass through WrapUnowned as borrowed references.
 */
#include "wrappers/cocoa/graphics/AVAsset.h"

#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/graphics/AVAssetTrack.h"
#include "wrappers/cocoa/graphics/AVMetadataItem.h"
#include "wrappers/cocoa/graphics/WrappedElements.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

using framework::Ref;
using objc::Id;

namespace {
const bool registered = RegisterWrapper<AVAsset>("AVAsset");
}

objc::ClassRef AVAsset::ClassRef() {
    // Looked up once: a class that appears later in the run is not seen.
    static const objc::ClassRef cls = NSClassFromString("AVAsset");
    return cls;
}

Ref<AVAsset> AVAsset::AssetWithURL(const Ref<NSURL>& url) {
    // The null test comes first, so the comparison never runs on a null reference. An absent URL
    // is sent as nil.
    Id urlArgument = url && url->Operator_Compare(nullptr) != 0 ? url->id() : nullptr;
    return WrapUnowned<AVAsset>(objc::send<Id>(ClassRef(), "assetWithURL:", urlArgument));
}

std::vector<Ref<NSString>> AVAsset::AvailableMetadataFormats() {
    return WrappedElements<NSString>(objc::send<Id>(Operator_Convert(), "availableMetadataFormats"));
}

std::vector<Ref<AVMetadataItem>> AVAsset::CommonMetadata() {
    return WrappedElements<AVMetadataItem>(objc::send<Id>(Operator_Convert(), "commonMetadata"));
}

// The formats an asset can answer for are those AvailableMetadataFormats lists; an absent one is
// passed as nil.
std::vector<Ref<AVMetadataItem>> AVAsset::MetadataForFormat(const Ref<NSString>& format) {
    return WrappedElements<AVMetadataItem>(objc::send<Id>(Operator_Convert(), "metadataForFormat:", NativeOf(format.get())));
}

std::vector<Ref<AVAssetTrack>> AVAsset::Tracks() {
    return WrappedElements<AVAssetTrack>(objc::send<Id>(Operator_Convert(), "tracks"));
}

Ref<AVMetadataItem> AVAsset::CreationDate() const {
    Id asset = Operator_Convert();
    // Sending a message the object does not implement raises an Objective-C exception, so the
    // asset is asked first.
    if (!FromBOOL(objc::send<objc::BOOL>(asset, "respondsToSelector:", objc::selector("creationDate")))) return nullptr;
    return WrapUnowned<AVMetadataItem>(objc::send<Id>(asset, "creationDate"));
}

CMTime AVAsset::Duration() const { return objc::send<CMTime>(Operator_Convert(), "duration"); }

// A CMTime is a value over a timescale, so 1800 at a timescale of 600 comes to 3.0 seconds.
double AVAsset::DurationInSeconds() const { return Cocoa::CMTimeGetSeconds(Duration()); }

bool AVAsset::HasProtectedContent() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "hasProtectedContent")); }

Ref<NSString> AVAsset::Lyrics() const { return WrapUnowned<NSString>(objc::send<Id>(Operator_Convert(), "lyrics")); }

float AVAsset::PreferredRate() const { return objc::send<float>(Operator_Convert(), "preferredRate"); }

float AVAsset::PreferredVolume() const { return objc::send<float>(Operator_Convert(), "preferredVolume"); }

}  // namespace Cocoa

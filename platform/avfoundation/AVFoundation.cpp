#include <time.h>

#include <ctime>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/avfoundation/MediaFile.h"
#include "platform/avfoundation/MetadataKeys.h"
#include "platform/framework/Decimal.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

// Media assets read through libavformat: AVAsset (answered as AVURLAsset), AVAssetTrack, AVMetadataItem and
// AVMutableMetadataItem, registered when the library loads. An asset reads its file once, when it is made, and
// keeps what its messages answer; the library's objects never outlive that reading.
namespace avfoundation {

namespace {

using objc::Id;
using objc::Owned;
using objc::Sel;
using gnustep::guarded;

constexpr const char* kState = "corvaneState";

// Each object keeps its C++ state behind one ivar; an object made without it answers as an empty one.
template <typename State>
State* stateOf(Id self) {
    void* state = nullptr;
    object_getInstanceVariable(self, kState, &state);
    return static_cast<State*>(state);
}

template <typename State>
const State& read(Id self) {
    static const State& empty = *new State;
    const State* state = stateOf<State>(self);
    return state ? *state : empty;
}

template <typename State>
State& writable(Id self) {
    if (State* state = stateOf<State>(self)) return *state;
    auto* state = new State;
    object_setInstanceVariable(self, kState, state);
    return *state;
}

template <typename State>
void releaseState(Id self) {
    std::unique_ptr<State> state(stateOf<State>(self));
    object_setInstanceVariable(self, kState, nullptr);
}

// The items of an asset or a track: every item, those with a common key, and the formats present.
struct Metadata {
    Owned items, common, formats;
};

struct ItemState {
    Owned key, keySpace, commonKey, value, locale, extraAttributes;
    std::string format;
    CMTime time{}, duration{};
};

struct TrackState {
    Id asset = nullptr;  // not retained: the asset clears it when it goes
    Owned mediaType, languageCode;
    float volume = 0;
    Metadata metadata;
};

struct AssetState {
    Owned tracks;
    Metadata metadata;
    CMTime duration{};
    bool protectedContent = false;
    Owned lyrics, creationItem;
};

// The library's texts are UTF-8: read as such at once, and through the framework's conversion only where they
// are not valid UTF-8 after all.
Owned string(const std::string& text) {
    constexpr objc::NSUInteger kUTF8 = 4;
    Id allocated = objc::send<Id>(objc::lookUpClass("NSString"), "alloc");
    Owned made(objc::send<Id>(allocated, "initWithBytes:length:encoding:", static_cast<const void*>(text.data()),
                              static_cast<objc::NSUInteger>(text.size()), kUTF8));
    return made.get() ? std::move(made) : objc::toNSString(framework::String(text));
}

Owned newObject(const char* className) {
    return Owned(objc::send<Id>(objc::send<Id>(objc::lookUpClass(className), "alloc"), "init"));
}

Id emptyArray() { return objc::send<Id>(objc::lookUpClass("NSArray"), "array"); }
Id orEmpty(Id array) { return array ? array : emptyArray(); }

Owned frozen(const Owned& mutableArray) { return Owned(objc::send<Id>(mutableArray.get(), "copy")); }

bool isKind(Id object, const char* className) {
    return object && (objc::send<objc::BOOL>(object, "isKindOfClass:", objc::lookUpClass(className)) & 1);
}

Id retainedOrNil(Id object) { return objc::send<Id>(object, "retain"); }

std::optional<double> secondsSince1970(const std::string& iso8601) {
    std::tm parts{};
    const char* rest = strptime(iso8601.c_str(), "%Y-%m-%dT%H:%M:%S", &parts);
    if (!rest) return std::nullopt;
    double fraction = *rest == '.' ? framework::DecimalValue(rest) : 0;
    return static_cast<double>(timegm(&parts)) + fraction;
}

struct ItemFields {
    std::string key, keySpace, commonKey, format;
    Owned value;
    Id locale = nullptr;
};

Owned makeItem(ItemFields fields) {
    Owned item = newObject("AVMetadataItem");
    ItemState& state = writable<ItemState>(item.get());
    state.key = string(fields.key);
    state.keySpace = string(fields.keySpace);
    if (!fields.commonKey.empty()) state.commonKey = string(fields.commonKey);
    state.value = std::move(fields.value);
    state.locale = Owned(retainedOrNil(fields.locale));
    state.format = std::move(fields.format);
    return item;
}

Owned textValue(const MetadataKeys& keys, const MediaTag& tag) {
    if (!keys.Numeric(tag.name)) return string(tag.value);
    Id number = objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithLongLong:",
                               static_cast<long long>(std::strtoll(tag.value.c_str(), nullptr, 10)));
    return Owned(retainedOrNil(number));
}

Owned dataValue(const std::vector<uint8_t>& bytes) {
    Id data = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", static_cast<const void*>(bytes.data()),
                             static_cast<objc::NSUInteger>(bytes.size()));
    return Owned(retainedOrNil(data));
}

Owned localeOf(const std::string& language) {
    if (language.empty()) return {};
    Owned identifier = string(language);
    Id allocated = objc::send<Id>(objc::lookUpClass("NSLocale"), "alloc");
    return Owned(objc::send<Id>(allocated, "initWithLocaleIdentifier:", identifier.get()));
}

// The items of the tags and pictures; they share one locale of the language, made only when there are items.
Metadata metadataOf(const std::vector<MediaTag>& tags, const std::vector<std::vector<uint8_t>>& pictures,
                    const MetadataKeys& keys, const std::string& language) {
    Owned items = newObject("NSMutableArray"), common = newObject("NSMutableArray");
    Owned locale;
    auto append = [&](ItemFields fields) {
        if (!locale.get()) locale = localeOf(language);
        fields.locale = locale.get();
        bool isCommon = !fields.commonKey.empty();
        Owned item = makeItem(std::move(fields));
        objc::send(items.get(), "addObject:", item.get());
        if (isCommon) objc::send(common.get(), "addObject:", item.get());
    };
    for (const MediaTag& tag : tags) {
        std::string key = keys.Key(tag.name);
        // The creation time is the asset's creation date, not an item of its format.
        if (key.empty() || MetadataKeys::BaseName(tag.name) == "creation_time") continue;
        append({key, keys.KeySpace(), MetadataKeys::CommonKey(tag.name), keys.Format(), textValue(keys, tag)});
    }
    for (const auto& picture : pictures)
        append({keys.ArtworkKey(), keys.KeySpace(), "artwork", keys.Format(), dataValue(picture)});
    Owned formats = newObject("NSMutableArray");
    if (objc::send<objc::NSUInteger>(items.get(), "count") > 0) objc::send(formats.get(), "addObject:", string(keys.Format()).get());
    return {frozen(items), frozen(common), frozen(formats)};
}

const MediaTag* findTag(const std::vector<MediaTag>& tags, const std::string& name) {
    for (const MediaTag& tag : tags)
        if (MetadataKeys::BaseName(tag.name) == name) return &tag;
    return nullptr;
}

Owned creationItem(const std::vector<MediaTag>& tags) {
    const MediaTag* tag = findTag(tags, "creation_time");
    std::optional<double> seconds = tag ? secondsSince1970(tag->value) : std::nullopt;
    if (!seconds) return {};
    Id date = objc::send<Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", *seconds);
    return makeItem({"creationDate", "comn", "creationDate", "", Owned(retainedOrNil(date))});
}

const char* mediaTypeOf(StreamKind kind) {
    switch (kind) {
        case StreamKind::Sound: return "soun";
        case StreamKind::Video: return "vide";
        case StreamKind::Subtitle: return "sbtl";
        default: return "meta";
    }
}

Owned makeTrack(Id asset, const MediaStream& stream, const MetadataKeys& keys) {
    Owned track = newObject("AVAssetTrack");
    TrackState& state = writable<TrackState>(track.get());
    state.asset = asset;
    state.mediaType = string(mediaTypeOf(stream.kind));
    state.volume = stream.kind == StreamKind::Sound ? 1 : 0;
    if (!stream.language.empty()) state.languageCode = string(stream.language);
    state.metadata = metadataOf(stream.tags, {}, keys, stream.language);
    return track;
}

void fill(Id asset, const MediaFile& file) {
    AssetState& state = writable<AssetState>(asset);
    MetadataKeys keys = MetadataKeys::ForContainer(file.format);
    state.metadata = metadataOf(file.tags, file.pictures, keys, "");
    state.duration = file.duration;
    state.protectedContent = file.encrypted;
    if (const MediaTag* lyrics = findTag(file.tags, "lyrics")) state.lyrics = string(lyrics->value);
    state.creationItem = creationItem(file.tags);
    Owned tracks = newObject("NSMutableArray");
    for (const MediaStream& stream : file.streams) objc::send(tracks.get(), "addObject:", makeTrack(asset, stream, keys).get());
    state.tracks = frozen(tracks);
}

// An asset's tracks keep a back reference that must not outlive it.
void releaseAsset(Id self) {
    if (const AssetState* state = stateOf<AssetState>(self)) {
        Id tracks = state->tracks.get();
        auto count = objc::send<objc::NSUInteger>(tracks, "count");
        for (objc::NSUInteger i = 0; i < count; ++i)
            if (TrackState* track = stateOf<TrackState>(objc::send<Id>(tracks, "objectAtIndex:", i))) track->asset = nullptr;
    }
    releaseState<AssetState>(self);
}

// +[AVAsset assetWithURL:]: a file URL is read at once; any other URL gives an asset of nothing.
Id assetWithURL(Id, Sel, Id url) noexcept {
    return guarded("assetWithURL:", Id{}, [&]() -> Id {
        if (!url) return nullptr;
        Owned asset = newObject("AVURLAsset");
        MediaFile file;
        if (objc::send<objc::BOOL>(url, "isFileURL") & 1)
            file = ReadMediaFile(gnustep::FilePath(url));
        fill(asset.get(), file);
        return objc::send<Id>(asset.take(), "autorelease");
    });
}

// The getters answer what the state holds, borrowed, or their default when anything fails.
template <typename State, typename Get>
auto answer(const char* name, Id self, Get get) noexcept {
    using Result = decltype(get(read<State>(self)));
    return guarded(name, Result{}, [&] { return get(read<State>(self)); });
}

#define CORVANE_GETTER(Name, State, Type, expression) \
    Type Name(Id self, Sel) noexcept { return answer<State>(#Name, self, []([[maybe_unused]] const State& s) -> Type { return expression; }); }

CORVANE_GETTER(assetTracks, AssetState, Id, orEmpty(s.tracks.get()))
CORVANE_GETTER(assetDuration, AssetState, CMTime, s.duration)
CORVANE_GETTER(assetOne, AssetState, float, 1.0f)
CORVANE_GETTER(assetProtected, AssetState, objc::BOOL, s.protectedContent ? 1 : 0)
CORVANE_GETTER(assetLyrics, AssetState, Id, s.lyrics.get())
CORVANE_GETTER(assetCreationDate, AssetState, Id, s.creationItem.get())
CORVANE_GETTER(trackAsset, TrackState, Id, s.asset)
CORVANE_GETTER(trackMediaType, TrackState, Id, s.mediaType.get())
CORVANE_GETTER(trackLanguageCode, TrackState, Id, s.languageCode.get())
CORVANE_GETTER(trackNil, TrackState, Id, nullptr)
CORVANE_GETTER(trackEnabled, TrackState, objc::BOOL, 1)
CORVANE_GETTER(trackVolume, TrackState, float, s.volume)
CORVANE_GETTER(trackNoAssociations, TrackState, Id, emptyArray())
CORVANE_GETTER(itemKey, ItemState, Id, s.key.get())
CORVANE_GETTER(itemKeySpace, ItemState, Id, s.keySpace.get())
CORVANE_GETTER(itemCommonKey, ItemState, Id, s.commonKey.get())
CORVANE_GETTER(itemValue, ItemState, Id, s.value.get())
CORVANE_GETTER(itemNumberValue, ItemState, Id, isKind(s.value.get(), "NSNumber") ? s.value.get() : nullptr)
CORVANE_GETTER(itemDateValue, ItemState, Id, isKind(s.value.get(), "NSDate") ? s.value.get() : nullptr)
CORVANE_GETTER(itemDataValue, ItemState, Id, isKind(s.value.get(), "NSData") ? s.value.get() : nullptr)
CORVANE_GETTER(itemLocale, ItemState, Id, s.locale.get())
CORVANE_GETTER(itemExtraAttributes, ItemState, Id, s.extraAttributes.get())
CORVANE_GETTER(itemTime, ItemState, CMTime, s.time)
CORVANE_GETTER(itemDuration, ItemState, CMTime, s.duration)

#undef CORVANE_GETTER

// A number's text too, as a string value.
Id itemStringValue(Id self, Sel) noexcept {
    return answer<ItemState>("stringValue", self, [](const ItemState& s) -> Id {
        Id value = s.value.get();
        if (isKind(value, "NSString")) return value;
        return isKind(value, "NSNumber") ? objc::send<Id>(value, "stringValue") : nullptr;
    });
}

template <typename State>
Id commonMetadata(Id self, Sel) noexcept {
    return answer<State>("commonMetadata", self, [](const State& s) { return orEmpty(s.metadata.common.get()); });
}

template <typename State>
Id availableMetadataFormats(Id self, Sel) noexcept {
    return answer<State>("availableMetadataFormats", self, [](const State& s) { return orEmpty(s.metadata.formats.get()); });
}

// The items of the format, in their order; nil names no format.
template <typename State>
Id metadataForFormat(Id self, Sel, Id format) noexcept {
    return answer<State>("metadataForFormat:", self, [format](const State& s) {
        Id found = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
        if (!format) return found;
        std::string wanted = objc::toString(format).ToUTF8();
        Id items = s.metadata.items.get();
        auto count = objc::send<objc::NSUInteger>(items, "count");
        for (objc::NSUInteger i = 0; i < count; ++i) {
            Id item = objc::send<Id>(items, "objectAtIndex:", i);
            if (read<ItemState>(item).format == wanted) objc::send(found, "addObject:", item);
        }
        return found;
    });
}

template <Owned ItemState::*Field>
void setItemField(Id self, Sel, Id value) noexcept {
    guarded("AVMutableMetadataItem setter", 0, [&] {
        writable<ItemState>(self).*Field = Owned(retainedOrNil(value));
        return 0;
    });
}

Id metadataItem(Id cls, Sel) noexcept {
    return guarded("metadataItem", Id{}, [&] { return objc::send<Id>(objc::send<Id>(cls, "new"), "autorelease"); });
}

template <typename Function>
void add(objc::ClassBuilder& builder, const char* selector, Function function, const char* types) {
    builder.AddMethod(objc::selector(selector), objc::function_cast<objc::Imp>(function), types);
}

template <typename Function>
void addClassMethod(objc::ClassRef cls, const char* selector, Function function, const char* types) {
    class_addMethod(object_getClass(objc::as_id(cls)), objc::selector(selector), objc::function_cast<objc::Imp>(function),
                    types);
}

constexpr const char* kObject = "@16@0:8";
constexpr const char* kObjectFor = "@24@0:8@16";
constexpr const char* kSetter = "v24@0:8@16";
constexpr const char* kFloat = "f16@0:8";
constexpr const char* kBool = "C16@0:8";
constexpr const char* kTime = "{?=qiIq}16@0:8";

// A class with the state ivar and the dealloc that frees it; invalid when the name is taken.
template <void (*Release)(Id)>
void prepare(objc::ClassBuilder& builder) {
    builder.AddIvar(kState, sizeof(void*), 3, "^v");
    builder.AddDealloc<Release>();
}

template <typename State>
void addMetadataMethods(objc::ClassBuilder& builder) {
    add(builder, "commonMetadata", &commonMetadata<State>, kObject);
    add(builder, "availableMetadataFormats", &availableMetadataFormats<State>, kObject);
    add(builder, "metadataForFormat:", &metadataForFormat<State>, kObjectFor);
}

objc::ClassRef registerAsset(objc::ClassRef root) {
    objc::ClassBuilder asset(root, "AVAsset");
    if (!asset.Valid()) return nullptr;
    prepare<&releaseAsset>(asset);
    addMetadataMethods<AssetState>(asset);
    add(asset, "tracks", &assetTracks, kObject);
    add(asset, "duration", &assetDuration, kTime);
    add(asset, "preferredRate", &assetOne, kFloat);
    add(asset, "preferredVolume", &assetOne, kFloat);
    add(asset, "hasProtectedContent", &assetProtected, kBool);
    add(asset, "lyrics", &assetLyrics, kObject);
    add(asset, "creationDate", &assetCreationDate, kObject);
    objc::ClassRef cls = asset.Register();
    addClassMethod(cls, "assetWithURL:", &assetWithURL, kObjectFor);
    objc::ClassBuilder urlAsset(cls, "AVURLAsset");
    if (urlAsset.Valid()) urlAsset.Register();
    return cls;
}

void registerTrack(objc::ClassRef root) {
    objc::ClassBuilder track(root, "AVAssetTrack");
    if (!track.Valid()) return;
    prepare<&releaseState<TrackState>>(track);
    addMetadataMethods<TrackState>(track);
    add(track, "asset", &trackAsset, kObject);
    add(track, "mediaType", &trackMediaType, kObject);
    add(track, "languageCode", &trackLanguageCode, kObject);
    add(track, "extendedLanguageTag", &trackNil, kObject);
    add(track, "enabled", &trackEnabled, kBool);
    add(track, "isEnabled", &trackEnabled, kBool);
    add(track, "preferredVolume", &trackVolume, kFloat);
    add(track, "availableTrackAssociationTypes", &trackNoAssociations, kObject);
    track.Register();
}

void registerItems(objc::ClassRef root) {
    objc::ClassBuilder item(root, "AVMetadataItem");
    if (!item.Valid()) return;
    prepare<&releaseState<ItemState>>(item);
    add(item, "key", &itemKey, kObject);
    add(item, "keySpace", &itemKeySpace, kObject);
    add(item, "commonKey", &itemCommonKey, kObject);
    add(item, "value", &itemValue, kObject);
    add(item, "stringValue", &itemStringValue, kObject);
    add(item, "numberValue", &itemNumberValue, kObject);
    add(item, "dateValue", &itemDateValue, kObject);
    add(item, "dataValue", &itemDataValue, kObject);
    add(item, "locale", &itemLocale, kObject);
    add(item, "extraAttributes", &itemExtraAttributes, kObject);
    add(item, "time", &itemTime, kTime);
    add(item, "duration", &itemDuration, kTime);
    objc::ClassRef cls = item.Register();

    objc::ClassBuilder mutableItem(cls, "AVMutableMetadataItem");
    if (!mutableItem.Valid()) return;
    add(mutableItem, "setKey:", &setItemField<&ItemState::key>, kSetter);
    add(mutableItem, "setKeySpace:", &setItemField<&ItemState::keySpace>, kSetter);
    add(mutableItem, "setCommonKey:", &setItemField<&ItemState::commonKey>, kSetter);
    add(mutableItem, "setValue:", &setItemField<&ItemState::value>, kSetter);
    addClassMethod(mutableItem.Register(), "metadataItem", &metadataItem, kObject);
}

// GNUstep's classes are registered by its own libraries' initialisers, which run before ours.
[[gnu::constructor]] void registerAtLoad() {
    objc::ClassRef root = objc::lookUpClass("NSObject");
    if (!registerAsset(root)) return;
    registerTrack(root);
    registerItems(root);
}

}  // namespace

}  // namespace avfoundation

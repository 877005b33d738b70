/*
 * Checks the wrappers for media assets, their tracks and their metadata items against small
 * fixture files of known content, and against inputs that hold no media. A path becomes a file URL
 * and then an asset, from which the tests read tracks, times and tags and compare them with
 * literal values. Metadata items the fixtures do not offer are built natively and wrapped. Files a
 * test makes for itself go into the home folder, never among the fixtures. The last test wraps the
 * native objects a second time, by class and by ownership, and compares retain counts.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Picture.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/EveryLocale.h"
#include "tests/harness/LoopbackServer.h"
#include "tests/harness/SpecialFiles.h"
#include "tests/harness/TestFiles.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/graphics/AVAsset.h"
#include "wrappers/cocoa/graphics/AVAssetTrack.h"
#include "wrappers/cocoa/graphics/AVMetadataItem.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"

namespace {

using framework::Ref;

// CORVANE_SOURCE_DIR must be set before the program runs: the string is built straight from what
// getenv returns, which is null for an unset variable.
std::string fixture(const std::string& name) {
    return std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/tests/platform/avfoundation/fixture/" + name;
}

// Takes a plain path, not the text of a URL: the file URL is made through a FolderItem. Tests that
// need another scheme build the NSURL from a String themselves.
Ref<Cocoa::AVAsset> assetAt(const std::string& path) {
    auto url = framework::New<Cocoa::NSURL>(framework::New<framework::FolderItem>(framework::String(path)));
    return Cocoa::AVAsset::AssetWithURL(url);
}

Ref<Cocoa::NSString> text(const char* value) { return framework::New<Cocoa::NSString>(framework::String(value)); }

// A nil string reads as "<nil>", so a comparison can tell it from an empty one and fails with a
// message instead of dereferencing null.
std::string textOf(const Ref<Cocoa::NSString>& string) { return string ? framework::String(*string).ToUTF8() : "<nil>"; }

// The first match in list order wins. No match gives nullptr, so callers assert on the result
// before they read from it.
Ref<Cocoa::AVMetadataItem> itemWithCommonKey(const std::vector<Ref<Cocoa::AVMetadataItem>>& items, const char* key) {
    for (const auto& item : items)
        if (item->CommonKey() == framework::String(key)) return item;
    return nullptr;
}

// The colour of the picture's first pixel, through its native image's bitmap representation.
struct Rgb {
    int red, green, blue;
};
// The picture goes through TIFF to reach a bitmap representation, whatever kind of representation
// its native image holds. The samples are copied into ints, so the result does not depend on the
// autoreleased bitmap.
Rgb firstPixel(const framework::gui::Picture& picture) {
    objc::Id tiff = objc::send<objc::Id>(picture.Handle(), "TIFFRepresentation");
    objc::Id bitmap = objc::send<objc::Id>(objc::lookUpClass("NSBitmapImageRep"), "imageRepWithData:", tiff);
    // The first three bytes are taken as 8-bit samples in the order red, green, blue; a bitmap
    // laid out otherwise would give wrong colours here.
    const unsigned char* pixel = objc::send<unsigned char*>(bitmap, "bitmapData");
    return {pixel[0], pixel[1], pixel[2]};
}

// The colour is compared with some room, green for example from 153 to 177, so a small shift in
// decoding or conversion passes while another picture does not. The assertion for null leaves only
// this helper; the calling test goes on.
void expectOrangeCover(const Ref<framework::gui::Picture>& picture) {
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 16);
    EXPECT_EQ(picture->Height(), 8);
    Rgb pixel = firstPixel(*picture);
    EXPECT_GE(pixel.red, 240);
    EXPECT_NEAR(pixel.green, 165, 12);
    EXPECT_LE(pixel.blue, 16);
}

TEST(AVAsset, TheProbeHasItsSoundAndVideoTracksInContainerOrder) {
    auto asset = assetAt(fixture("probe.mp4"));
    ASSERT_NE(asset, nullptr);
    auto tracks = asset->Tracks();
    // Asserted, not just expected: the loop below uses the track's index in a table of two rows,
    // and a third track would read past its end.
    ASSERT_EQ(tracks.size(), 2u);  // the cover is no track
    struct Expected {
        const char* mediaType;
        const char* language;
        float volume;
    };
    // The order of the rows is part of the check, as row i is compared with track i: sound comes
    // first, then video. The video track's volume is 0, not the 1 of the sound track.
    const Expected expected[] = {{"soun", "eng", 1}, {"vide", "fra", 0}};
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(textOf(tracks[i]->MediaType()), expected[i].mediaType);
        EXPECT_EQ(textOf(tracks[i]->LanguageCode()), expected[i].language);
        EXPECT_EQ(tracks[i]->PreferredVolume(), expected[i].volume);
        EXPECT_TRUE(tracks[i]->Enabled());
        EXPECT_EQ(tracks[i]->ExtendedLanguageTag(), nullptr);
        EXPECT_TRUE(tracks[i]->AvailableTrackAssociationTypes().empty());
    }
}

TEST(AVAsset, DurationKeepsTheExactTimeBase) {
    auto asset = assetAt(fixture("probe.mp4"));
    Cocoa::CMTime duration = asset->Duration();
    EXPECT_NEAR(asset->DurationInSeconds(), 1.0, 0.001);
    // Both sides must come from the same time value, so they are compared exactly, while the line
    // before allows a millisecond around the nominal second.
    EXPECT_EQ(asset->DurationInSeconds(), Cocoa::CMTimeGetSeconds(duration));
    // The mask picks out the valid bit alone, so other flags may be set beside it.
    EXPECT_EQ(duration.flags & kCMTimeFlags_Valid, kCMTimeFlags_Valid);
    // A CMTime stands for value / timescale seconds. Equal numbers therefore mean exactly one
    // second, whichever timescale the library chose, and nothing was rounded on the way.
    EXPECT_EQ(duration.value, duration.timescale);
    EXPECT_EQ(asset->PreferredRate(), 1.0f);
    EXPECT_EQ(asset->PreferredVolume(), 1.0f);
    EXPECT_FALSE(asset->HasProtectedContent());
    EXPECT_EQ(asset->Lyrics(), nullptr);
    EXPECT_EQ(asset->CreationDate(), nullptr);  // the probe was made without a creation time

    auto wave = assetAt(fixture("quarter.wav"));
    auto tracks = wave->Tracks();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(textOf(tracks[0]->MediaType()), "soun");
    EXPECT_EQ(tracks[0]->LanguageCode(), nullptr);
    // The wave file shows the time base unreduced: 2000 / 8000 is 0.25 seconds, and 1 / 4 would
    // fail here although it is the same length. As 0.25 has an exact binary form, the seconds can
    // be compared without a tolerance.
    EXPECT_EQ(wave->Duration().value, 2000);
    EXPECT_EQ(wave->Duration().timescale, 8000);
    EXPECT_EQ(wave->DurationInSeconds(), 0.25);
}

// The second file is the counterpart: an answer of true for whatever is opened would pass the
// first check and fail this one.
TEST(AVAsset, EncryptedStreamsMarkProtectedContent) {
    EXPECT_TRUE(assetAt(fixture("protected.mp4"))->HasProtectedContent());
    EXPECT_FALSE(assetAt(fixture("quarter.wav"))->HasProtectedContent());
}

// The fraction of a second of a stored date reads with its decimal point under every locale.
TEST(AVAsset, CreationDateKeepsItsFractionInEveryLocale) {
    // The function reports by its return value: an empty text when the date is right, otherwise
    // the seconds it found, so a failure shows what was read.
    testing_support::ExpectSameInEveryLocale([] {
        // A pool for each call lets go of that call's autoreleased objects when it returns,
        // instead of gathering them until the test ends.
        objc::AutoreleasePool pool;
        auto created = assetAt(fixture("tagged.mkv"))->CreationDate();
        // A missing item and an item without a date both become 0, which cannot equal the expected
        // time and is reported as such.
        double seconds = created && created->DateValue() ? created->DateValue()->TimeIntervalSince1970() : 0;
        // The half second is what a misread decimal point would lose: 1577934245 alone does not
        // pass. A double holds the .5 exactly, so equality is enough.
        return seconds == 1577934245.5 ? std::string() : "created at " + std::to_string(seconds) + "\n";
    });
}

// Matroska's tags keep the library's names, in capitals or not; a track's items speak its language.
TEST(AVAsset, CreationDateLyricsAndTrackItemsOfOtherContainers) {
    auto asset = assetAt(fixture("tagged.mkv"));
    EXPECT_EQ(textOf(asset->Lyrics()), "La la la");
    auto created = asset->CreationDate();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->CommonKey().ToUTF8(), "creationDate");
    ASSERT_NE(created->DateValue(), nullptr);
    EXPECT_EQ(created->DateValue()->TimeIntervalSince1970(), 1577934245.5);
    auto title = itemWithCommonKey(asset->CommonMetadata(), "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->StringValue().ToUTF8(), "Tagged");
    // Only the presence of a key space is required here, not its name.
    EXPECT_FALSE(title->KeySpace().Bytes().empty());

    auto tracks = asset->Tracks();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(textOf(tracks[0]->LanguageCode()), "deu");
    auto voice = itemWithCommonKey(tracks[0]->CommonMetadata(), "title");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->StringValue().ToUTF8(), "Voice");
    ASSERT_NE(voice->Locale(), nullptr);
    // Just the first two letters are compared, so a region or other suffix after the language does
    // not matter.
    EXPECT_EQ(voice->Locale()->LocaleIdentifier().ToUTF8().substr(0, 2), "de");
    auto formats = tracks[0]->AvailableMetadataFormats();
    // The count is asserted first because the next line takes the first format without looking.
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(tracks[0]->MetadataForFormat(formats[0]).size(), 3u);  // its title, encoder and duration
}

// Matroska names its tags in capitals ("TITLE"), looked up in lower case whatever the locale's letter rules.
TEST(AVAsset, CapitalTagNamesFindTheirCommonKeysInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        objc::AutoreleasePool pool;
        auto asset = assetAt(fixture("tagged.mkv"));
        auto title = itemWithCommonKey(asset->CommonMetadata(), "title");
        // The two findings are joined into one text: both right gives an empty one, both wrong
        // gives "no title no lyrics".
        std::string wrong = title && title->StringValue().ToUTF8() == "Tagged" ? "" : "no title ";
        return textOf(asset->Lyrics()) == "La la la" ? wrong : wrong + "no lyrics";
    });
}

TEST(AVAsset, TheProbeTagsAndCoverAreCommonMetadata) {
    auto asset = assetAt(fixture("probe.mp4"));
    auto common = asset->CommonMetadata();
    auto title = itemWithCommonKey(common, "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->StringValue().ToUTF8(), "Probe Title");
    EXPECT_EQ(title->KeySpace().ToUTF8(), "itsk");
    // Key and value come back as general objects, so the class name shows which wrapper was made
    // for the native string.
    EXPECT_EQ(title->Key()->ClassName().ToUTF8(), "Cocoa.NSString");
    EXPECT_EQ(title->Value()->ClassName().ToUTF8(), "Cocoa.NSString");
    EXPECT_EQ(title->Locale(), nullptr);
    // An item without a time answers in two ways that must agree: not-a-number as seconds, and a
    // CMTime whose flags are all clear, hence without the valid bit.
    EXPECT_TRUE(std::isnan(title->DurationInSeconds()));
    EXPECT_EQ(title->Time().flags, 0u);
    EXPECT_EQ(title->PictureValue(), nullptr);  // text is no picture
    ASSERT_NE(itemWithCommonKey(common, "artist"), nullptr);
    EXPECT_EQ(itemWithCommonKey(common, "artist")->StringValue().ToUTF8(), "Probe Artist");
    auto artwork = itemWithCommonKey(common, "artwork");
    ASSERT_NE(artwork, nullptr);
    ASSERT_NE(artwork->DataValue(), nullptr);
    // The artwork must be the embedded file byte for byte. The picture check after it covers
    // decoding, which could succeed on altered bytes too.
    EXPECT_EQ(artwork->DataValue()->StringValue().Bytes(), testfiles::read(fixture("cover.png")));
    expectOrangeCover(artwork->PictureValue());
}

TEST(AVAsset, EachListedFormatListsItsItems) {
    struct Case {
        const char* file;
        const char* format;
        const char* key;
        const char* value;
    };
    // Each row names the title by its key in the container's own format. The two keys differ, yet
    // both must lead to the same common key, "title".
    for (const Case& c : {Case{"probe.mp4", "com.apple.itunes", "\u00a9nam", "Probe Title"},
                          Case{"probe.mp3", "org.id3", "TIT2", "Probe Song"}}) {
        SCOPED_TRACE(c.file);
        auto asset = assetAt(fixture(c.file));
        auto formats = asset->AvailableMetadataFormats();
        ASSERT_EQ(formats.size(), 1u);
        EXPECT_EQ(textOf(formats[0]), c.format);
        auto items = asset->MetadataForFormat(formats[0]);
        ASSERT_FALSE(items.empty());
        bool found = false;
        for (const auto& item : items) {
            // The key is declared as a general object and must be a string for these formats; a
            // key of another class ends the test.
            auto key = std::dynamic_pointer_cast<Cocoa::NSString>(item->Key());
            ASSERT_NE(key, nullptr);
            // Other items of the format are passed over, so the flag is needed: without it a list
            // lacking the title would go through the loop with no check failing.
            if (textOf(key) != c.key) continue;
            found = true;
            EXPECT_EQ(item->StringValue().ToUTF8(), c.value);
            EXPECT_EQ(item->CommonKey().ToUTF8(), "title");
        }
        EXPECT_TRUE(found);
        // A null or unknown format gives an empty list, not the full list of items and not an
        // error.
        EXPECT_TRUE(asset->MetadataForFormat(nullptr).empty());
        EXPECT_TRUE(asset->MetadataForFormat(text("org.example.none")).empty());
        for (const auto& track : asset->Tracks()) EXPECT_TRUE(track->MetadataForFormat(nullptr).empty());
    }
}

TEST(AVAsset, WhatCannotBeReadGivesAnAssetOfNothing) {
    testfiles::write(testfiles::home() + "/notes.txt", "These are not the sounds you are looking for.\n");
    std::vector<std::pair<const char*, Ref<Cocoa::NSURL>>> urls = {
        {"text file", framework::New<Cocoa::NSURL>(framework::New<framework::FolderItem>(
                          framework::String(testfiles::home() + "/notes.txt")))},
        {"missing file", framework::New<Cocoa::NSURL>(framework::New<framework::FolderItem>(
                             framework::String(testfiles::home() + "/missing.mp4")))},
        {"http URL", framework::New<Cocoa::NSURL>(framework::String("http://127.0.0.1:9/probe.mp4"))}};
    // Each of these URLs still gives an asset object, which then answers with empty lists, a
    // duration that is not a number and a time with no flags. Callers can thus ask an asset that
    // could not be read without checking for null first.
    for (const auto& [name, url] : urls) {
        SCOPED_TRACE(name);
        auto asset = Cocoa::AVAsset::AssetWithURL(url);
        ASSERT_NE(asset, nullptr);
        EXPECT_TRUE(asset->Tracks().empty());
        EXPECT_TRUE(asset->CommonMetadata().empty());
        EXPECT_TRUE(asset->AvailableMetadataFormats().empty());
        EXPECT_TRUE(std::isnan(asset->DurationInSeconds()));
        EXPECT_EQ(asset->Duration().flags, 0u);
    }
    // A null URL is the exception: there is no asset at all.
    EXPECT_EQ(Cocoa::AVAsset::AssetWithURL(nullptr), nullptr);
}

// Only local files are opened: neither a network URL nor a playlist naming one reaches the host.
TEST(AVAsset, OnlyLocalFilesAreOpened) {
    // The socket has to be listening: a connection attempt is then queued on it and can be noticed
    // at the end without a thread that accepts.
    testing_support::LoopbackSocket host(/*listening=*/true);
    std::string playlist = testfiles::home() + "/list.m3u8";
    // The playlist is itself a local file, so the URL check alone would let it through. Its one
    // segment points at the host, which a reader following the list would contact.
    testfiles::write(playlist, "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + host.url("/segment.ts") +
                                   "\n#EXT-X-ENDLIST\n");
    for (const auto& url : {framework::New<Cocoa::NSURL>(framework::String(host.url("/probe.mp4"))),
                            framework::New<Cocoa::NSURL>(framework::New<framework::FolderItem>(framework::String(playlist)))}) {
        auto asset = Cocoa::AVAsset::AssetWithURL(url);
        ASSERT_NE(asset, nullptr);
        EXPECT_TRUE(asset->Tracks().empty());
    }
    // A listening socket turns readable when a connection waits on it. The timeout of 0 makes poll
    // answer at once, so 0 means that none had arrived after both assets were asked for their
    // tracks.
    pollfd pending{host.fd(), POLLIN, 0};
    EXPECT_EQ(poll(&pending, 1, 0), 0) << "the host was contacted";
}

// The reader is handed only a regular file: a FIFO with no writer blocked it for ever, a device never ended.
TEST(AVAsset, WhatIsNoRegularFileGivesAnAssetOfNothingAtOnce) {
    // Made before the first special file is opened and kept to the end of the test, so it spans
    // the reads below.
    testfiles::HangAlarm alarm(20);
    for (const auto& special : testfiles::makeSpecialFiles(testfiles::home(), ".mp4")) {
        SCOPED_TRACE(special.kind);
        auto asset = assetAt(special.path);
        ASSERT_NE(asset, nullptr);
        EXPECT_TRUE(asset->Tracks().empty());
        EXPECT_EQ(asset->Duration().flags, 0u);
    }
}

TEST(AVAssetTrack, AssetIsTheOwnerWhileItLivesThenNil) {
    // Declared outside the block so that the tracks outlive both the asset and the pool.
    std::vector<Ref<Cocoa::AVAssetTrack>> tracks;
    {
        // Declared first in the block and so destroyed last: the wrappers drop their references,
        // then the pool drains the autoreleased ones. Without this pool a reference could stay
        // until the test's own pool ends, and the asset would still be alive at the nil check.
        objc::AutoreleasePool pool;
        auto asset = assetAt(fixture("quarter.wav"));
        tracks = asset->Tracks();
        ASSERT_EQ(tracks.size(), 1u);
        auto first = tracks[0]->Asset(), second = tracks[0]->Asset();
        ASSERT_NE(first, nullptr);
        // Each call makes a new wrapper, so pointers cannot tell whether the asset is the same;
        // Operator_Compare, with 0 for equal, does.
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->Operator_Compare(asset.get()), 0);
        EXPECT_EQ(second->Operator_Compare(asset.get()), 0);
    }
    // The track does not keep its asset alive. It loses the way back to it but still answers for
    // its own properties.
    EXPECT_EQ(tracks[0]->Asset(), nullptr);
    EXPECT_EQ(textOf(tracks[0]->MediaType()), "soun");
}

// An item of the caller's making, with the given value.
Ref<Cocoa::AVMetadataItem> itemWithValue(objc::Id value) {
    // The local reference ends with the function. The wrapper is made as a borrowing one, which
    // takes a reference of its own, and that one keeps the item alive for the caller. A null value
    // is allowed and gives an item with nothing in it.
    objc::Owned item(objc::send<objc::Id>(objc::lookUpClass("AVMutableMetadataItem"), "new"));
    objc::send(item.get(), "setValue:", value);
    return framework::New<Cocoa::AVMetadataItem>(item.get(), false);
}

// The bytes are copied into the data object, so a temporary string may be passed. The result is
// autoreleased and lives no longer than the surrounding pool unless it is retained.
objc::Id dataOf(const std::string& bytes) {
    return objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", static_cast<const void*>(bytes.data()),
                                objc::NSUInteger{bytes.size()});
}

// No error object is asked for: an object that cannot be written as a property list shows only as
// a null result.
objc::Id binaryPropertyList(objc::Id object) {
    constexpr objc::NSUInteger kBinaryFormat = 200;
    return objc::send<objc::Id>(objc::lookUpClass("NSPropertyListSerialization"), "dataWithPropertyList:format:options:error:",
                                object, kBinaryFormat, objc::NSUInteger{0}, static_cast<objc::Id*>(nullptr));
}

TEST(AVMetadataItem, PictureValueFromImageBytesOrAPropertyListEntry) {
    std::string png = testfiles::read(fixture("cover.png"));
    objc::Owned key = objc::toNSString("data");
    objc::Id dictionary = objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", dataOf(png),
                                               key.get());
    objc::Id array = objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObject:", dataOf(png));
    // Checked apart, so that a failure to build the input is not taken for a failure to read a
    // picture from it.
    ASSERT_NE(binaryPropertyList(dictionary), nullptr);
    expectOrangeCover(itemWithValue(dataOf(png))->PictureValue());
    // The same image must be found in two shapes: as the value itself, and under the key "data" of
    // a dictionary stored as a binary property list.
    expectOrangeCover(itemWithValue(binaryPropertyList(dictionary))->PictureValue());
    struct Case {
        const char* name;
        objc::Id value;
    };
    // The array holds the very same image bytes but has no "data" key, so they must not be found.
    // The other rows cover data that is empty, is not an image, or is missing.
    for (const Case& c : {Case{"array property list", binaryPropertyList(array)}, Case{"empty data", dataOf("")},
                          Case{"text bytes", dataOf("not a picture")}, Case{"no data", nullptr}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(itemWithValue(c.value)->PictureValue(), nullptr);
    }
    EXPECT_EQ(framework::gui::Picture::FromData(nullptr), nullptr);
}

TEST(AVMetadataItem, StringsAreEmptyAndObjectsNilForNothing) {
    auto empty = itemWithValue(nullptr);
    EXPECT_EQ(empty->Key(), nullptr);
    EXPECT_EQ(empty->Value(), nullptr);
    EXPECT_EQ(empty->KeySpace().ToUTF8(), "");
    EXPECT_EQ(empty->CommonKey().ToUTF8(), "");
    EXPECT_EQ(empty->StringValue().ToUTF8(), "");
    EXPECT_EQ(empty->DataValue(), nullptr);
    EXPECT_EQ(empty->NumberValue(), nullptr);
    EXPECT_EQ(empty->DateValue(), nullptr);
    objc::Owned words = objc::toNSString("Probe words");
    auto item = itemWithValue(words.get());
    EXPECT_EQ(item->Value()->ClassName().ToUTF8(), "Cocoa.NSString");
    EXPECT_EQ(item->StringValue().ToUTF8(), "Probe words");
    // Text is not turned into bytes: an item answers as data only when its value is data.
    EXPECT_EQ(item->DataValue(), nullptr);
}

TEST(AVFoundationWrappers, TheClassMapMakesThemAndTheyLeaveTheCountAsFound) {
    auto asset = assetAt(fixture("probe.mp4"));
    // These are bare pointers without a reference of their own. The rows below add one through
    // retainedOf each time a maker runs.
    objc::Id track = asset->Tracks()[0]->id();
    objc::Id item = asset->CommonMetadata()[0]->id();
    // NSObjectFromID is given nothing but the native object, so the wrapper's class must follow
    // from the class of that object.
    EXPECT_EQ(Cocoa::NSObjectFromID(asset->id(), false, false)->ClassName().ToUTF8(), "Cocoa.AVAsset");
    EXPECT_EQ(Cocoa::NSObjectFromID(track, false, false)->ClassName().ToUTF8(), "Cocoa.AVAssetTrack");
    EXPECT_EQ(Cocoa::NSObjectFromID(item, false, false)->ClassName().ToUTF8(), "Cocoa.AVMetadataItem");
    // ExpectBalanced releases what a maker returns, so a maker has to hand over a new reference.
    // For an object that already exists, that is what retain provides.
    auto retainedOf = [](objc::Id object) { return [object] { return objc::send<objc::Id>(object, "retain"); }; };
    // The mutable item has no wrapper class of its own here: it goes through the wrapper of its
    // superclass and must balance just the same.
    ownership::ExpectBalanced({{"AVAsset", retainedOf(asset->id()), ownership::wrapAs<Cocoa::AVAsset>()},
                               {"AVAssetTrack", retainedOf(track), ownership::wrapAs<Cocoa::AVAssetTrack>()},
                               {"AVMetadataItem", retainedOf(item), ownership::wrapAs<Cocoa::AVMetadataItem>()},
                               {"AVMutableMetadataItem", [] { return ownership::made("AVMutableMetadataItem"); },
                                ownership::wrapAs<Cocoa::AVMetadataItem>()}});
}

}  // namespace

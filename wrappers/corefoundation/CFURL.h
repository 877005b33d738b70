#pragma once
#include <optional>
#include <vector>

#include "platform/corefoundation/CFURL.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/corefoundation/CFBoolean.h"
#include "wrappers/corefoundation/CFData.h"
#include "wrappers/corefoundation/CFDate.h"
#include "wrappers/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFString.h"

namespace CoreFoundation {

// A URL. An empty wrapper (no reference) answers "", nil, False or -1 from every reader.
class CFURL : public CFType {
public:
    CFURL() = default;
    CFURL(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // Text that is no URL gives an empty wrapper; an empty base counts as none.
    CFURL(const framework::Ref<CFURL>& baseURL, const framework::String& URLString);
    explicit CFURL(const framework::String& URLString) : CFURL(nullptr, URLString) {}
    // The item's URL; a nil item gives an empty wrapper. With resolveAlias an alias (a symbolic link)
    // gives its target's URL; when it cannot be resolved, the URL of the item of that name in its folder.
    CFURL(const framework::Ref<framework::FolderItem>& f, bool resolveAlias);

    static framework::Ref<CFURL> CreateFromPOSIXPath(const framework::String& path, bool isDirectory);
    static framework::Ref<CFURL> CreateFromHFSPath(const framework::String& path, bool isDirectory);
    // Raises NilObjectException for a nil block.
    static framework::Ref<CFURL> CreateFromFSRef(const framework::Ref<framework::MemoryBlock>& fsRef);

    // Bookmarks. A nil or empty list of property names passes none; an error the platform reports is
    // raised as MacOSError, and a missing platform function as FunctionNotFoundException.
    using PropertyNames = std::optional<std::vector<framework::String>>;
    // Nil for a nil item.
    static framework::Ref<CFData> CreateBookmarkData(const framework::Ref<framework::FolderItem>& f, uint32_t options,
                                                     const PropertyNames& resourcePropertiesToInclude,
                                                     const framework::Ref<framework::FolderItem>& relativeTo);
    // The bookmark data an alias file holds; nil for a nil item.
    static framework::Ref<CFData> CreateBookmarkDataFromFile(const framework::Ref<framework::FolderItem>& f);
    // Raises NilObjectException for a nil bookmark.
    static framework::Ref<CFURL> CreateByResolvingBookmarkData(const framework::Ref<CFData>& bookmark, bool& isStale,
                                                               uint32_t options,
                                                               const PropertyNames& resourcePropertiesToInclude,
                                                               const framework::Ref<framework::FolderItem>& relativeTo);
    static framework::Ref<CFURL> CreateByResolvingBookmarkData(const framework::Ref<CFData>& bookmark, uint32_t options,
                                                               const PropertyNames& resourcePropertiesToInclude,
                                                               const framework::Ref<framework::FolderItem>& relativeTo);

    framework::Ref<CFURL> AbsoluteURL() const;
    framework::Ref<CFURL> AppendComponent(const framework::String& component, bool isDirectory) const;
    framework::String HostName() const;
    framework::String NetLocation() const;
    framework::String Password() const;
    framework::String QueryString(const framework::String& charactersToLeaveEscaped) const;
    framework::String Scheme() const;
    framework::String UserName() const;
    bool IsDecomposable() const;
    // The file-system representation, however long.
    framework::String Path(bool resolveAgainstBase) const;
    int32_t Port() const;
    // The target of the alias the URL names, or this very wrapper when it names no alias. Raises
    // NilObjectException when the item does not exist.
    framework::Ref<CFURL> ResolveAlias(uint32_t options);

    framework::Ref<CFURL> BaseURL() const;
    framework::String RelativeURL() const;
    framework::String StringValue() const;
    framework::Ref<framework::FolderItem> Item() const;
    bool Exists() const { return IsRegularFile() != nullptr; }

    // Resource properties of the item the URL names; nil when it does not exist or the value does not
    // apply. A failure other than a missing item raises MacOSError.
    framework::Ref<CFDate> AttributeModificationDate() const { return property<CFDate>(kCFURLAttributeModificationDateKey); }
    framework::Ref<CFDate> ContentAccessDate() const { return property<CFDate>(kCFURLContentAccessDateKey); }
    framework::Ref<CFDate> ContentModificationDate() const { return property<CFDate>(kCFURLContentModificationDateKey); }
    framework::Ref<CFDate> CreationDate() const { return property<CFDate>(kCFURLCreationDateKey); }
    framework::Ref<CFNumber> FileSize() const { return property<CFNumber>(kCFURLFileSizeKey); }
    framework::Ref<CFNumber> HardLinkCount() const { return property<CFNumber>(kCFURLLinkCountKey); }
    framework::Ref<CFBoolean> HasHiddenExtension() const { return property<CFBoolean>(kCFURLHasHiddenExtensionKey); }
    framework::Ref<CFBoolean> IsAlias() const { return property<CFBoolean>(kCFURLIsAliasFileKey); }
    framework::Ref<CFBoolean> IsDirectory() const { return property<CFBoolean>(kCFURLIsDirectoryKey); }
    framework::Ref<CFBoolean> IsExecutable() const { return property<CFBoolean>(kCFURLIsExecutableKey); }
    framework::Ref<CFBoolean> IsHidden() const { return property<CFBoolean>(kCFURLIsHiddenKey); }
    framework::Ref<CFBoolean> IsMountTrigger() const { return property<CFBoolean>(kCFURLIsMountTriggerKey); }
    framework::Ref<CFBoolean> IsPackage() const { return property<CFBoolean>(kCFURLIsPackageKey); }
    framework::Ref<CFBoolean> IsReadable() const { return property<CFBoolean>(kCFURLIsReadableKey); }
    framework::Ref<CFBoolean> IsRegularFile() const { return property<CFBoolean>(kCFURLIsRegularFileKey); }
    framework::Ref<CFBoolean> IsSymbolicLink() const { return property<CFBoolean>(kCFURLIsSymbolicLinkKey); }
    framework::Ref<CFBoolean> IsSystemImmutable() const { return property<CFBoolean>(kCFURLIsSystemImmutableKey); }
    framework::Ref<CFBoolean> IsUserImmutable() const { return property<CFBoolean>(kCFURLIsUserImmutableKey); }
    framework::Ref<CFBoolean> IsVolume() const { return property<CFBoolean>(kCFURLIsVolumeKey); }
    framework::Ref<CFBoolean> IsWritable() const { return property<CFBoolean>(kCFURLIsWritableKey); }
    framework::Ref<CFNumber> LabelNumber() const { return property<CFNumber>(kCFURLLabelNumberKey); }
    framework::Ref<CFString> LocalizedLabel() const { return property<CFString>(kCFURLLocalizedLabelKey); }
    framework::Ref<CFString> LocalizedName() const { return property<CFString>(kCFURLLocalizedNameKey); }
    framework::Ref<CFString> LocalizedTypeDescription() const { return property<CFString>(kCFURLLocalizedTypeDescriptionKey); }
    framework::Ref<CFString> Name() const { return property<CFString>(kCFURLNameKey); }
    framework::Ref<CFURL> ParentDirectoryURL() const { return property<CFURL>(kCFURLParentDirectoryURLKey); }
    framework::Ref<CFNumber> TotalFileAllocatedSize() const { return property<CFNumber>(kCFURLTotalFileAllocatedSizeKey); }
    framework::Ref<CFString> TypeIdentifier() const { return property<CFString>(kCFURLTypeIdentifierKey); }
    framework::Ref<CFURL> VolumeURL() const { return property<CFURL>(kCFURLVolumeURLKey); }

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreFoundation.CFURL"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    framework::Variant Event_VariantValue() const override { return framework::Variant(StringValue()); }

private:
    CFURLRef ref() const { return static_cast<CFURLRef>(Reference()); }
    // The owned value of one resource property, or nil.
    const void* ResourcePropertyForKey(::CFStringRef key) const;
    framework::String StringValue(::CFStringRef (*copier)(CFURLRef)) const;
    template <typename T>
    framework::Ref<T> property(::CFStringRef key) const {
        const void* value = ResourcePropertyForKey(key);
        return value ? framework::New<T>(value, true) : nullptr;
    }
};

}  // namespace CoreFoundation

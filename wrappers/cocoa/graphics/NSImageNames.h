/*
 * Holds two X-macro lists, each of which expands a caller's one-argument macro once per entry.
 * NSImage.h passes a macro that declares two static getters, so X(Folder) yields Folder() and
 * NSImageNameFolder(). An entry must therefore be a bare identifier that can serve as a method
 * name, and may stand in its list once, since a repeat would declare the same getters twice.
 */
#pragma once

// The named system images, each reached through the exported constant NSImageName<name>; the two hint
// keys follow, loaded by their text as the names are.
#define CORVANE_NSIMAGE_NAMES(X)                                                                                    \
    X(ActionTemplate) X(AddTemplate) X(Advanced) X(ApplicationIcon) X(BluetoothTemplate) X(Bonjour)                 \
    X(BookmarksTemplate) X(Caution) X(ColorPanel) X(ColumnViewTemplate) X(Computer) X(DotMac)                       \
    X(EnterFullScreenTemplate) X(Everyone) X(ExitFullScreenTemplate) X(FlowViewTemplate) X(Folder)                  \
    X(FolderBurnable) X(FolderSmart) X(FollowLinkFreestandingTemplate) X(FontPanel) X(GoLeftTemplate)               \
    X(GoRightTemplate) X(HomeTemplate) X(IChatTheaterTemplate) X(IconViewTemplate) X(Info)                          \
    X(InvalidDataFreestandingTemplate) X(LeftFacingTriangleTemplate) X(ListViewTemplate) X(LockLockedTemplate)      \
    X(LockUnlockedTemplate) X(MenuMixedStateTemplate) X(MenuOnStateTemplate) X(MobileMe) X(MultipleDocuments)       \
    X(Network) X(PathTemplate) X(PreferencesGeneral) X(QuickLookTemplate) X(RefreshFreestandingTemplate)            \
    X(RefreshTemplate) X(RemoveTemplate) X(RevealFreestandingTemplate) X(RightFacingTriangleTemplate)               \
    X(ShareTemplate) X(SlideshowTemplate) X(SmartBadgeTemplate) X(StatusAvailable) X(StatusNone)                    \
    X(StatusPartiallyAvailable) X(StatusUnavailable) X(StopProgressFreestandingTemplate) X(StopProgressTemplate)    \
    X(TrashEmpty) X(TrashFull) X(User) X(UserAccounts) X(UserGroup) X(UserGuest)

// NSImage.h expands these with a second macro, whose getters carry a Hint prefix: CTM becomes
// HintCTM() and NSImageHintCTM().
#define CORVANE_NSIMAGE_HINTS(X) X(CTM) X(Interpolation)

#pragma once

namespace gnustep {

// Adds the methods that GNUstep lacks and Corvane's main roads send. Runs once when the library
// loads; calling it again does nothing.
void InstallAdditions();

// The additions, one function per native class.
void AddBundleMethods();
void AddAttributedStringMethods();
// Attributed strings' document readers.
void AddAttributedStringDocumentMethods();
void AddTextListMethods();
void AddApplicationMethods();
void AddCalendarMethods();
void AddCharacterSetMethods();
void AddColorMethods();
void AddControlMethods();
void AddDataMethods();  // NSData's file writers, which take a name of any bytes
void AddDateFormatterMethods();
void AddErrorMethods();
void AddFileManagerMethods();
void AddFileWrapperMethods();
void AddFontMethods();
void AddLocaleMethods();
// Texts holding a lone surrogate at the methods that cannot take them.
void AddLoneSurrogateMethods();
void AddMenuMethods();
void AddProcessInfoMethods();
void AddRunLoopMethods();
void AddRunningApplicationMethods();
void AddPasteboardMethods();
void AddPasteboardItemMethods();
void AddPrinterMethods();
void AddNetServiceMethods();
void AddNetServiceBrowserMethods();
void AddScreenMethods();
void AddStringMethods();
void AddTimeZoneMethods();
void AddToolbarMethods();
void AddURLMethods();
void AddUserDefaultsMethods();
void AddViewMethods();
void AddWindowMethods();
void AddWorkspaceMethods();
void AddImageMethods();
void AddImageNameSearchMethods();  // +[NSImage imageNamed:] and the bundle searches it makes
void AddImageReadingMethods();     // every road from bytes to a bitmap, through the project's decoders
void AddGraphicsContextMethods();
void AddTextMethods();

}  // namespace gnustep

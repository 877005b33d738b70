#pragma once

namespace gnustep {

// Add the methods that GNUstep lacks and Corvane's main roads send. Each runs once when its library loads;
// calling it again does nothing. Foundation's additions, which a client of the layers over Foundation gets
// without AppKit:
void InstallFoundationAdditions();
// Those and AppKit's:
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
void AddDisplayServerMethods();  // posted events wake the run loop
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
// Every unit of a string is kept by the copies and edits made from a string's units.
void AddStringCopyMethods();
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

#include <dlfcn.h>

#include <cstdio>
#include <exception>
#include <string>

#include "platform/gnustep/Additions.h"
#include "platform/gnustep/NativeErrors.h"
#include "platform/gnustep/URLAdditions.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

constexpr objc::NSUInteger utf8 = 4;  // NSUTF8StringEncoding

objc::Id constant(const char* symbol) {
    auto* value = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, symbol));
    return value ? *value : nullptr;
}

bool isKind(objc::Id object, const char* className) {
    return objc::send<objc::BOOL>(object, "isKindOfClass:", objc::lookUpClass(className)) & 1;
}

void report(const char* method, const std::exception* caught) {
    std::fprintf(stderr, "%s: %s\n", method, caught ? caught->what() : "an unknown exception");
}

// -[NSUserDefaults URLForKey:]: a stored path gives a file URL (a leading "~" is the home folder);
// stored data gives the URL whose text it holds; anything else gives nil.
objc::Id URLForKey(objc::Id self, objc::Sel, objc::Id key) noexcept {
    try {
        objc::Id value = objc::send<objc::Id>(self, "objectForKey:", key);
        if (isKind(value, "NSURL")) return value;
        if (isKind(value, "NSString")) {
            objc::Id path = objc::send<objc::Id>(value, "stringByExpandingTildeInPath");
            return objc::send<objc::Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", path);
        }
        if (isKind(value, "NSData")) {
            objc::Owned allocated{objc::send<objc::Id>(objc::lookUpClass("NSString"), "alloc")};
            objc::Owned text{objc::send<objc::Id>(allocated.get(), "initWithData:encoding:", value, utf8)};
            allocated.take();  // the initialiser consumed it
            return objc::send<objc::Id>(objc::lookUpClass("NSURL"), "URLWithString:", text.get());
        }
    } catch (const std::exception& caught) {
        report("URLForKey:", &caught);
    } catch (...) {
        report("URLForKey:", nullptr);
    }
    return nullptr;
}

// -[NSUserDefaults setURL:forKey:]: a file URL is kept as its absolute path with the home folder as
// "~", so that the value stays readable as text; another URL is kept as the bytes of its text, so that it
// never reads as a path. Nil removes.
void setURLForKey(objc::Id self, objc::Sel, objc::Id url, objc::Id key) noexcept {
    try {
        if (!url) {
            objc::send(self, "removeObjectForKey:", key);
            return;
        }
        objc::Id stored = nullptr;
        if (std::string path = FilePath(url); !path.empty()) {
            stored = objc::send<objc::Id>(AutoreleasedString(path), "stringByAbbreviatingWithTildeInPath");
        } else {
            objc::Id text = objc::send<objc::Id>(url, "absoluteString");
            stored = objc::send<objc::Id>(text, "dataUsingEncoding:", utf8);
        }
        objc::send(self, "setObject:forKey:", stored, key);
    } catch (const std::exception& caught) {
        report("setURL:forKey:", &caught);
    } catch (...) {
        report("setURL:forKey:", nullptr);
    }
}

// -[NSUserDefaults objectIsForcedForKey:]: a value given on the command line overrides every value the
// program stores, so the key is forced exactly when the argument domain holds it.
objc::BOOL objectIsForcedForKey(objc::Id self, objc::Sel, objc::Id key) noexcept {
    try {
        objc::Id arguments = objc::send<objc::Id>(self, "volatileDomainForName:", constant("NSArgumentDomain"));
        return objc::send<objc::Id>(arguments, "objectForKey:", key) != nullptr ? 1 : 0;
    } catch (const std::exception& caught) {
        report("objectIsForcedForKey:", &caught);
    } catch (...) {
        report("objectIsForcedForKey:", nullptr);
    }
    return 0;
}

}  // namespace

void AddUserDefaultsMethods() {
    objc::ClassRef defaults = objc_getClass("NSUserDefaults");
    class_addMethod(defaults, sel_registerName("URLForKey:"), objc::function_cast<objc::Imp>(&URLForKey), "@24@0:8@16");
    class_addMethod(defaults, sel_registerName("setURL:forKey:"), objc::function_cast<objc::Imp>(&setURLForKey),
                    "v32@0:8@16@24");
    class_addMethod(defaults, sel_registerName("objectIsForcedForKey:"),
                    objc::function_cast<objc::Imp>(&objectIsForcedForKey), "C24@0:8@16");
}

}  // namespace gnustep

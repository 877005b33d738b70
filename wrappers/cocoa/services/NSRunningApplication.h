#pragma once
#include "platform/framework/Dictionary.h"
#include "wrappers/cocoa/bundles/NSBundle.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSDate;
class NSImage;
class NSURL;

// A native running application: one application process.
class NSRunningApplication : public NSObject {
public:
    using NSObject::NSObject;

    // The platform's activation policies, passed through unchanged.
    enum NSApplicationActivationPolicy : int32_t {
        NSApplicationActivationPolicyRegular = 0,
        NSApplicationActivationPolicyAccessory = 1,
        NSApplicationActivationPolicyProhibited = 2,
    };

    // Nil where the platform answers none.
    static framework::Ref<NSRunningApplication> CurrentApplication();
    static framework::Ref<NSRunningApplication> RunningApplication(int32_t processIdentifier);
    // The first of that bundle's applications in process-id order; nil for none.
    static framework::Ref<NSRunningApplication> RunningApplication(const framework::String& bundleIdentifier);
    static void TerminateAutomaticallyTerminableApplications();

    virtual bool Activate();  // with no options
    virtual bool ForceTerminate();
    virtual void Hide();
    // "Localized Name" and "NSRunningApplication object", the wrapper itself.
    virtual framework::Ref<framework::Dictionary> Operator_ConvertDictionary();
    virtual bool Terminate();
    virtual void Unhide();

    NSApplicationActivationPolicy ActivationPolicy() const;
    bool Active() const;
    framework::String BundleIdentifier() const;  // "" when there is none
    framework::Ref<NSURL> BundleURL() const;     // always a wrapper, of nil without a bundle
    NSBundle::NSBundleExecutableArchitecture ExecutableArchitecture() const;
    framework::Ref<NSURL> ExecutableURL() const;  // nil when there is none
    bool FinishedLaunching() const;
    bool Hidden() const;
    framework::Ref<NSImage> Icon() const;       // nil when there is none
    framework::Ref<NSDate> LaunchDate() const;  // nil when there is none
    framework::String LocalizedName() const;    // "" when there is none
    bool OwnsMenuBar() const;
    int32_t ProcessIdentifier() const;
    bool Terminated() const;

    framework::String ClassName() const override { return "Cocoa.NSRunningApplication"; }

private:
    static objc::ClassRef ClassRef();
    objc::Id receiver() const;  // NilObjectException for a wrapper of nothing
    bool flag(const char* selector) const;
    framework::String text(const char* selector) const;
};

}  // namespace Cocoa

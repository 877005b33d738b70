#pragma once
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/harness/RunProgram.h"

// A volume a test makes for itself and takes down again, also when the test fails: a memory volume
// (tmpfs) of a given size; a ramfs one, which has no size and tells no holes; an ext4 image on a loop
// device made as mkfs.ext4 makes one by default, without attribute inodes, so that an item's extended
// attributes share one 4 KB block; or an exFAT image mounted through FUSE (exfat-fuse), a volume without
// set-id bits, links or the kernel's no-replace rename. Mounting needs root; when none could be made,
// Reason() says why. A folder that already holds a volume is taken as it
// is and left mounted: a death test's child runs the test again over its parent's volumes.
namespace testing_support {

class ScratchVolume {
public:
    enum Kind { Memory, Ramfs, Ext4, ExFat };

    // Mounted on the folder given, which it makes; size as mount and truncate take it ("64m").
    ScratchVolume(Kind kind, const std::string& folder, const std::string& size) : path_(folder) {
        if (geteuid() != 0) {
            reason_ = "mounting a volume needs root";
            return;
        }
        if (holdsAVolume()) {
            mounted_ = true;
            return;
        }
        if (mkdir(path_.c_str(), 0755) != 0) {
            reason_ = "cannot make " + path_;
            return;
        }
        made_ = true;
        if (kind == Memory || kind == Ramfs) {
            const char* type = kind == Memory ? "tmpfs" : "ramfs";
            std::string options = kind == Memory ? "size=" + size + ",mode=0755" : "mode=0755";
            mounted_ = mount(type, path_.c_str(), type, 0, options.c_str()) == 0;
            if (!mounted_) reason_ = std::string(type) + " cannot be mounted here";
            return;
        }
        image_ = path_ + ".img";
        const bool ext4 = kind == Ext4;
        if (RunProgram({"truncate", "-s", size, image_}) != 0 ||
            RunProgram(ext4 ? std::vector<std::string>{"timeout", "-s", "KILL", "60", "mkfs.ext4", "-q", "-F", "-b",
                                                       "4096", "-O", "^ea_inode", image_}
                            : std::vector<std::string>{"timeout", "-s", "KILL", "60", "mkfs.exfat", image_}) != 0) {
            reason_ = ext4 ? "cannot make an ext4 image (is mkfs.ext4 of e2fsprogs installed?)"
                           : "cannot make an exFAT image (is mkfs.exfat of exfatprogs installed?)";
            return;
        }
        // The loop device mount makes goes with the unmount; exfat-fuse takes only a block device.
        mounted_ = RunProgram({"timeout", "-s", "KILL", "60", "mount", "-o", "loop", "-t", ext4 ? "ext4" : "exfat-fuse",
                               image_, path_}) == 0;
        if (!mounted_)
            reason_ = ext4 ? "an ext4 image cannot be loop-mounted here"
                           : "an exFAT image cannot be mounted through FUSE here (exfat-fuse installed? /dev/fuse?)";
    }
    ~ScratchVolume() {
        if (made_ && mounted_ && umount2(path_.c_str(), 0) != 0) umount2(path_.c_str(), MNT_DETACH);
        if (made_) rmdir(path_.c_str());
        if (!image_.empty()) unlink(image_.c_str());
    }
    ScratchVolume(const ScratchVolume&) = delete;
    ScratchVolume& operator=(const ScratchVolume&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    const std::string& Path() const { return path_; }

private:
    bool holdsAVolume() const {
        struct stat folder {}, parent {};
        return stat(path_.c_str(), &folder) == 0 && stat((path_ + "/..").c_str(), &parent) == 0 &&
               folder.st_dev != parent.st_dev;
    }

    std::string path_, image_, reason_;
    bool made_ = false, mounted_ = false;
};

}  // namespace testing_support

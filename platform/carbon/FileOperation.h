#pragma once
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/carbon/MacTypes.h"

namespace carbon {

// One asynchronous copy or move, done by a worker thread of its own while the caller polls its status.
// A copy keeps contents (holes stay holes), modes, times and the extended attributes the target's
// volume takes (the source's access control lists too, and none it does not have), copies folders with
// everything in them, symbolic links as links and the names of one file within the tree as names of one
// copy. A copy over an existing item (with the overwrite option) is made beside it first and replaces
// it only once complete, so a failed or cancelled copy leaves the old item as it was; without it, an item
// another program makes at the name during the copy ends the operation with dupFNErr and stays.
class FileOperation {
public:
    enum Options : OptionBits {
        Overwrite = 1,
        SkipSourcePermissionErrors = 2,
        DoNotMoveAcrossVolumes = 4,
        SkipPreflight = 8,
    };
    enum Stage : int32_t { Undefined = 0, Preflighting = 1, Running = 2, Complete = 3 };

    struct Status {
        Stage stage = Undefined;
        OSStatus error = noErr;
        std::string currentItem;
        int64_t totalBytes = 0, bytesCompleted = 0, throughput = 0;  // throughput in bytes per second
        int32_t totalObjects = 0, objectsCompleted = 0;
        std::string leftover;  // a tree that could not be removed (an old item replaced, say), left in place
    };

    FileOperation() = default;
    ~FileOperation();  // cancels a running operation and waits for its worker
    FileOperation(const FileOperation&) = delete;
    FileOperation& operator=(const FileOperation&) = delete;

    // Start the operation: source to destinationFolder/newName. The result tells only whether it
    // started (paramErr when one already ran, fnfErr/dirNFErr for a missing source or folder, dupFNErr
    // for an existing target without Overwrite); what happens later comes through CurrentStatus.
    OSStatus Copy(const std::string& source, const std::string& destinationFolder, const std::string& newName,
                  OptionBits options);
    OSStatus Move(const std::string& source, const std::string& destinationFolder, const std::string& newName,
                  OptionBits options);
    Status CurrentStatus() const;
    // Stops a running operation; its status then completes with userCanceledErr.
    OSStatus Cancel();

private:
    OSStatus start(bool move, const std::string& source, const std::string& destinationFolder,
                   const std::string& newName, OptionBits options);
    void run(bool move, std::string source, std::string target, OptionBits options);
    OSStatus putInPlace(const std::string& copy, const std::string& target, OptionBits options);
    void removeOrLeave(const std::string& path, OSStatus& result);
    OSStatus copyTree(const std::string& from, const std::string& to, OptionBits options);
    OSStatus copyFolder(const std::string& from, const std::string& to, const struct stat& info, OptionBits options);
    OSStatus copyLink(const std::string& from, const std::string& to, const struct stat& info);
    OSStatus copyFile(const std::string& from, const std::string& to, const struct stat& info);
    bool linkToFirstCopy(const struct stat& info, const std::string& to);
    OSStatus copyContents(const std::string& from, int in, int out, const struct stat& info);
    OSStatus copyRange(const std::string& from, int in, int out, off_t& offset, off_t end);
    OSStatus copyThroughBuffer(const std::string& from, int in, int out, off_t& offset, off_t end, bool leaveHoles);
    void preflight(const std::string& path);
    void publish(const std::string& current, int64_t bytes, int32_t objects);
    void publishAllDone(const std::string& current);

    mutable std::mutex mutex_;
    Status status_;
    std::atomic<bool> cancelled_{false};
    bool started_ = false;
    int64_t startTime_ = 0;
    std::unique_ptr<char[]> buffer_;  // the worker's, made at its first use
    std::map<std::pair<dev_t, ino_t>, std::string> firstCopies_;  // the worker's: files of several names, by identity
    std::thread worker_;
};

}  // namespace carbon

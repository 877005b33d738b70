#pragma once
// OpenJPEG's codecs, streams and images, each destroyed with its holder: the JPEG 2000 encoder and decoder
// share them.
#include <openjpeg.h>

namespace gnustep {

template <typename Object, void (*Destroy)(Object*)>
class OpenJpegOwned {
public:
    explicit OpenJpegOwned(Object* object = nullptr) : object_(object) {}
    ~OpenJpegOwned() {
        if (object_) Destroy(object_);
    }
    OpenJpegOwned(const OpenJpegOwned&) = delete;
    OpenJpegOwned& operator=(const OpenJpegOwned&) = delete;

    Object* get() const { return object_; }
    // Where the library writes a new object, as opj_read_header does.
    Object** out() { return &object_; }

private:
    Object* object_;
};

using OpenJpegCodec = OpenJpegOwned<opj_codec_t, opj_destroy_codec>;
using OpenJpegStream = OpenJpegOwned<opj_stream_t, opj_stream_destroy>;
using OpenJpegImage = OpenJpegOwned<opj_image_t, opj_image_destroy>;

}  // namespace gnustep

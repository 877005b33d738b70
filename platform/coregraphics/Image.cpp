/*
 * Checks a sample layout against its bytes, then turns the samples into cairo surfaces on first
 * need. Make refuses rows that do not fit, so MakeSurface and MaskSamples walk them unchecked.
 * Surface converts the samples, drops the masking colours and then asks the mask image for its
 * Coverage; Coverage reads an image mask's samples directly, or greys another image's finished
 * Surface. Both results are cached, so a derived image needs its space, mask and colours set
 * before either is called.
 */
#include "platform/coregraphics/Image.h"

#include <climits>
#include <cstring>

#include "platform/coregraphics/ColorSpace.h"
#include "platform/coregraphics/DataProvider.h"

namespace coregraphics {

namespace {

// Takes a count of its own, so the result is released independently of the caller's. The null test
// is needed because CFRetain does not accept null.
template <typename Ref>
CoreFoundation::Owned<Ref> retained(Ref reference) {
    return CoreFoundation::Owned<Ref>(reference ? static_cast<Ref>(const_cast<void*>(CFRetain(reference))) : nullptr);
}

bool validMaskDepth(std::size_t bits) { return bits == 1 || bits == 2 || bits == 4 || bits == 8; }

// Whether rows of that layout fit in the bytes, with no size past what cairo and 32-bit offsets hold.
bool fits(const Image::Layout& layout, std::size_t available) {
    constexpr std::size_t kMaxSide = 32767;
    if (layout.width == 0 || layout.height == 0 || layout.width > kMaxSide || layout.height > kMaxSide) return false;
    // Rounds up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2.
    std::size_t row = (layout.width * layout.bitsPerPixel + 7) / 8;
    // Dividing instead of multiplying keeps the test from overflowing; what passes has bytesPerRow
    // * height within INT32_MAX.
    if (layout.bytesPerRow < row || layout.bytesPerRow > INT32_MAX / layout.height) return false;
    // The last row needs no padding after it: 3 rows of 10 bytes, 12 apart, need 2 * 12 + 10 = 34
    // bytes, not 36.
    return (layout.height - 1) * layout.bytesPerRow + row <= available;
}

cairo_surface_t* newSurface(cairo_format_t format, const Image::Layout& layout) {
    return cairo_image_surface_create(format, static_cast<int>(layout.width), static_cast<int>(layout.height));
}

}  // namespace

std::unique_ptr<Image> Image::Make(const Layout& layout, CGColorSpaceRef space, CGDataProviderRef provider,
                                   const CGFloat* decode, bool interpolate, bool isMask) {
    const DataProvider* bytes = stateOf<DataProvider>(provider);
    if (!bytes || !fits(layout, static_cast<std::size_t>(CFDataGetLength(bytes->Data())))) return nullptr;
    std::size_t components = 1;
    if (isMask) {
        // A mask has one component, so a pixel must be exactly one sample wide.
        if (!validMaskDepth(layout.bitsPerComponent) || layout.bitsPerPixel != layout.bitsPerComponent) return nullptr;
    } else {
        const ColorSpace* model = stateOf<ColorSpace>(space);
        bool alphaOnly = (layout.info & kCGBitmapAlphaInfoMask) == kCGImageAlphaOnly;
        // Only an alpha-only layout may do without a space; it then counts no colour components,
        // and nothing is read from decode.
        if (!model && !alphaOnly) return nullptr;
        components = model ? model->Components() : 0;
        if (!PixelFormat::Of(layout.bitsPerComponent, layout.bitsPerPixel, components, layout.info)) return nullptr;
    }
    std::unique_ptr<Image> image(new Image);
    image->layout_ = layout;
    image->space_ = retained(space);
    image->provider_ = retained(provider);
    // Decode is a pair of numbers for each component, so the caller must supply 6 for a
    // three-component space and 2 for a mask.
    if (decode) image->decode_.assign(decode, decode + 2 * components);
    image->interpolate_ = interpolate;
    image->isMask_ = isMask;
    return image;
}

// The provider is shared, so no samples are copied. The cached surfaces are left behind, because a
// setter called on the copy may change what they should show.
std::unique_ptr<Image> Image::Derived() const {
    std::unique_ptr<Image> image(new Image);
    image->layout_ = layout_;
    image->space_ = retained(space_.get());
    image->provider_ = retained(provider_.get());
    image->mask_ = retained(mask_.get());
    image->decode_ = decode_;
    image->maskingColors_ = maskingColors_;
    image->interpolate_ = interpolate_;
    image->isMask_ = isMask_;
    return image;
}

// MakeSurface looks the pixel format up again with this space's component count and uses the
// answer unchecked, so the new space must suit the layout as the old one did.
void Image::SetSpace(CGColorSpaceRef space) { space_ = retained(space); }

void Image::SetMask(CGImageRef mask) { mask_ = retained(mask); }

std::size_t Image::ColorComponents() const {
    const ColorSpace* model = stateOf<ColorSpace>(space_.get());
    return model ? model->Components() : 0;
}

cairo_surface_t* Image::Surface() const {
    // An image mask has no colours, so its coverage serves as its surface too.
    if (isMask_) return Coverage();
    if (!surface_) surface_ = SurfaceHolder(MakeSurface(), SurfaceDeleter{});
    return surface_.get();
}

cairo_surface_t* Image::Coverage() const {
    if (coverage_) return coverage_.get();
    cairo_surface_t* coverage = nullptr;
    if (isMask_) {
        coverage = MaskSamples();
    } else {
        // Starting from the finished pixels means that those removed by masking are 0 and give no
        // coverage.
        cairo_surface_t* pixels = Surface();
        coverage = newSurface(CAIRO_FORMAT_A8, layout_);
        // Cairo asks for a flush before its pixels are touched directly and a mark-dirty
        // afterwards, so that it does not work from stale data.
        cairo_surface_flush(coverage);
        for (std::size_t y = 0; y < layout_.height; ++y) {
            auto from = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(pixels) +
                                                          y * cairo_image_surface_get_stride(pixels));
            uint8_t* to = cairo_image_surface_get_data(coverage) + y * cairo_image_surface_get_stride(coverage);
            for (std::size_t x = 0; x < layout_.width; ++x) {
                uint32_t p = from[x];
                // The weights add up to 256 and 128 rounds, so white gives (256 * 255 + 128) >> 8
                // = 255 and pure red 77. The components are premultiplied, so a half-transparent
                // white counts as about half.
                to[x] = static_cast<uint8_t>((77 * ((p >> 16) & 255) + 150 * ((p >> 8) & 255) + 29 * (p & 255) + 128) >> 8);
            }
        }
        cairo_surface_mark_dirty(coverage);
    }
    coverage_ = SurfaceHolder(coverage, SurfaceDeleter{});
    return coverage;
}

cairo_surface_t* Image::MakeSurface() const {
    auto format = PixelFormat::Of(layout_.bitsPerComponent, layout_.bitsPerPixel, ColorComponents(), layout_.info);
    cairo_surface_t* pixels = newSurface(CAIRO_FORMAT_ARGB32, layout_);
    cairo_surface_flush(pixels);
    const uint8_t* bytes = CFDataGetBytePtr(stateOf<DataProvider>(provider_.get())->Data());
    for (std::size_t y = 0; y < layout_.height; ++y)
        format->RowToCairo(bytes + y * layout_.bytesPerRow,
                           cairo_image_surface_get_data(pixels) + y * cairo_image_surface_get_stride(pixels),
                           layout_.width, CAIRO_FORMAT_ARGB32);
    cairo_surface_mark_dirty(pixels);
    // Masking colours go first, since the mask scales the components by its coverage and they
    // would no longer match the ranges.
    if (!maskingColors_.empty()) ApplyMaskingColors(pixels);
    return mask_.get() ? Masked(pixels) : pixels;
}

// An image mask's samples, 1 meaning "not painted" unless the decode array turns them round.
cairo_surface_t* Image::MaskSamples() const {
    cairo_surface_t* coverage = newSurface(CAIRO_FORMAT_A8, layout_);
    cairo_surface_flush(coverage);
    const uint8_t* bytes = CFDataGetBytePtr(stateOf<DataProvider>(provider_.get())->Data());
    const std::size_t bits = layout_.bitsPerComponent;
    const unsigned largest = (1u << bits) - 1;
    // Only the order of the pair counts: {1, 0} inverts, while {0, 1} or no array does not. The
    // numbers themselves scale nothing.
    const bool inverted = decode_.size() == 2 && decode_[0] > decode_[1];
    for (std::size_t y = 0; y < layout_.height; ++y) {
        const uint8_t* row = bytes + y * layout_.bytesPerRow;
        uint8_t* to = cairo_image_surface_get_data(coverage) + y * cairo_image_surface_get_stride(coverage);
        for (std::size_t x = 0; x < layout_.width; ++x) {
            std::size_t at = x * bits;
            // Samples run from the high bit down, and the depths Make allows never straddle a
            // byte. At 2 bits, x = 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4.
            unsigned sample = (row[at / 8] >> (8 - bits - at % 8)) & largest;
            // Spreads the sample over 0 to 255: at 2 bits a sample of 2 gives 2 * 255 / 3 = 170,
            // hence a coverage of 85, or 170 when inverted.
            unsigned level = sample * 255 / largest;
            to[x] = static_cast<uint8_t>(inverted ? level : 255 - level);
        }
    }
    cairo_surface_mark_dirty(coverage);
    return coverage;
}

// A pixel whose every component lies in its (minimum, maximum) range is left out; ranges count in samples.
void Image::ApplyMaskingColors(cairo_surface_t* pixels) const {
    const std::size_t components = ColorComponents();
    for (std::size_t y = 0; y < layout_.height; ++y) {
        auto row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(pixels) +
                                               y * cairo_image_surface_get_stride(pixels));
        for (std::size_t x = 0; x < layout_.width; ++x) {
            const CGFloat values[3] = {CGFloat((row[x] >> 16) & 255), CGFloat((row[x] >> 8) & 255), CGFloat(row[x] & 255)};
            bool inside = true;
            // Both bounds are inclusive, and one component outside its range keeps the pixel: with
            // 250 to 255 for each of three, (255, 252, 249) stays.
            for (std::size_t i = 0; i < components && inside; ++i)
                inside = values[i] >= maskingColors_[2 * i] && values[i] <= maskingColors_[2 * i + 1];
            // Alpha goes together with the colour, as a premultiplied pixel without alpha can hold
            // no colour.
            if (inside) row[x] = 0;
        }
    }
    cairo_surface_mark_dirty(pixels);
}

// The pixels shown through the mask's coverage, the mask stretched over the whole image.
cairo_surface_t* Image::Masked(cairo_surface_t* pixels) const {
    const Image* mask = stateOf<Image>(mask_.get());
    // The mask image caches and owns this surface, so it is not destroyed here.
    cairo_surface_t* coverage = mask->Coverage();
    cairo_surface_t* masked = newSurface(CAIRO_FORMAT_ARGB32, layout_);
    cairo_t* cairo = cairo_create(masked);
    cairo_set_source_surface(cairo, pixels, 0, 0);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(coverage);
    cairo_matrix_t scale;
    // A pattern's matrix leads from the drawing to the pattern, hence mask size over image size: a
    // mask 50 wide on an image 200 wide gives 0.25, and x = 100 reads the mask at 25.
    cairo_matrix_init_scale(&scale, double(cairo_image_surface_get_width(coverage)) / double(layout_.width),
                            double(cairo_image_surface_get_height(coverage)) / double(layout_.height));
    cairo_pattern_set_matrix(pattern, &scale);
    cairo_mask(cairo, pattern);
    cairo_pattern_destroy(pattern);
    cairo_destroy(cairo);
    // This method takes over pixels; the caller goes on with the returned surface only.
    cairo_surface_destroy(pixels);
    return masked;
}

}  // namespace coregraphics

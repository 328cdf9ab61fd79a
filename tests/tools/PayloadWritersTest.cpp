// The Targa, WAVE and MIDI writers produce payloads the game's loaders take.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Readers.h"
#include "vqtools/Midi.h"
#include "vqtools/Targa.h"
#include "vqtools/Wave.h"

namespace {

using vqtools::Image;
using vqtools::Rgba;
using vqtools::TargaDepth;
using vqtools::TargaPacking;

// Builds a repeatable picture whose rows cycle every 15 pixels: five of one solid colour, then ten
// whose alpha flips from each pixel to the next, so no neighbours match. With seed 0, row 0 has
// its run at x 0 to 4 and row 1 at x 10 to 14; the seed shifts the pattern.
Image Sample(int w, int h, int seed)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs, single pixels and alpha steps, so both packet kinds appear.
            const bool run = (x / 5 + y + seed) % 3 == 0;
            image.At(x, y) = run ? Rgba(200, 10, 10, 255) : Rgba(x * 9, y * 13, seed * 40, (x + y) % 2 ? 255 : 0);
        }
    return image;
}

TEST(TargaWriter, HeaderCarriesSizeSignedOriginAndTopDownDescriptor)
{
    Image image = Sample(3, 2, 0);
    image.originX = -16;
    image.originY = 7;
    const vqtest::Bytes tga = vqtools::EncodeTarga(image, TargaDepth::Rgba32, TargaPacking::Raw);
    // An 18-byte header and 6 pixels of 4 bytes make 42. The assertion stops the test here on a
    // short file, before the fixed offsets below are indexed.
    ASSERT_EQ(tga.size(), 18u + 3 * 2 * 4);
    EXPECT_EQ(tga[0], 0);  // no image ID
    EXPECT_EQ(tga[1], 0);  // no colour map
    EXPECT_EQ(tga[2], 2);
    EXPECT_EQ(vqtest::U16(tga, 5), 0u);  // colour map length
    // -16 as a signed 16-bit number is 0xFFF0, stored low byte first.
    EXPECT_EQ(tga[8], 0xF0);
    EXPECT_EQ(tga[9], 0xFF);
    EXPECT_EQ(vqtest::U16(tga, 10), 7u);
    EXPECT_EQ(vqtest::U16(tga, 12), 3u);
    EXPECT_EQ(vqtest::U16(tga, 14), 2u);
    EXPECT_EQ(tga[16], 32);
    // Bit 5 (0x20) says the top row comes first, and the low four bits count the alpha bits: 8
    // here, none in the 24-bit file below.
    EXPECT_EQ(tga[17], 0x28);
    // First pixel, top-left, as B, G, R, A.
    const std::uint32_t p = image.At(0, 0);
    EXPECT_EQ(tga[18], (p >> 8) & 0xFF);
    EXPECT_EQ(tga[19], (p >> 16) & 0xFF);
    EXPECT_EQ(tga[20], p >> 24);
    EXPECT_EQ(tga[21], p & 0xFF);

    const vqtest::Bytes rgb = vqtools::EncodeTarga(image, TargaDepth::Rgb24, TargaPacking::Raw);
    EXPECT_EQ(rgb.size(), 18u + 3 * 2 * 3);
    EXPECT_EQ(rgb[16], 24);
    EXPECT_EQ(rgb[17], 0x20);
}

TEST(TargaWriter, EveryPackingDecodesToTheSamePixels)
{
    const struct {
        int w, h, seed;
    } images[] = {{1, 1, 0}, {7, 3, 1}, {130, 2, 2}, {300, 5, 0}, {64, 64, 3}};
    for (const auto& s : images)
        for (TargaDepth depth : {TargaDepth::Rgba32, TargaDepth::Rgb24})
            for (TargaPacking packing : {TargaPacking::Raw, TargaPacking::RunLength, TargaPacking::Smaller}) {
                SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " bits " << static_cast<int>(depth)
                                                << " packing " << static_cast<int>(packing));
                Image image = Sample(s.w, s.h, s.seed);
                // The minus binds before the division, so width 7 gives -3 and width 1 gives 0.
                // The check below repeats the same expression to round alike.
                image.originX = -s.w / 2;
                const vqtest::Targa t = vqtest::DecodeTarga(vqtools::EncodeTarga(image, depth, packing));
                EXPECT_EQ(t.width, s.w);
                EXPECT_EQ(t.height, s.h);
                EXPECT_EQ(t.originX, -s.w / 2);
                ASSERT_EQ(t.pixels.size(), image.pixels.size());
                for (std::size_t i = 0; i < t.pixels.size(); ++i) {
                    // A 24-bit file drops alpha and the reader fills in 0xFF, so a source pixel
                    // 0x0A141E00 is expected back as 0x0A141EFF.
                    const std::uint32_t want = depth == TargaDepth::Rgb24 ? (image.pixels[i] | 0xFF) : image.pixels[i];
                    ASSERT_EQ(t.pixels[i], want) << "pixel " << i;
                }
            }
}

TEST(TargaWriter, RunLengthShrinksFlatImagesAndSmallerPicksIt)
{
    Image flat(200, 100);
    for (auto& p : flat.pixels)
        p = Rgba(10, 20, 30);
    const auto raw = vqtools::EncodeTarga(flat, TargaDepth::Rgb24, TargaPacking::Raw);
    const auto smaller = vqtools::EncodeTarga(flat, TargaDepth::Rgb24, TargaPacking::Smaller);
    EXPECT_EQ(smaller[2], 10);
    // Raw takes 18 + 200 * 100 * 3 = 60018 bytes, so the packed file may have at most 1200. Rows
    // of 200 also need runs longer than the 128 pixels one packet can hold.
    EXPECT_LT(smaller.size() * 50, raw.size());
    // Noise does not pack: raw stays.
    Image noise(40, 40);
    // Unsigned arithmetic wraps, which keeps the sequence the same on each run. An odd multiplier
    // and an odd addend flip the parity at every step, so two neighbouring pixels can't be equal
    // and run-length packets would only add header bytes.
    std::uint32_t state = 12345;
    for (auto& p : noise.pixels)
        p = state = state * 1664525u + 1013904223u;
    EXPECT_EQ(vqtools::EncodeTarga(noise, TargaDepth::Rgba32, TargaPacking::Smaller)[2], 2);
}

TEST(TargaWriter, RefusesSizesAndOriginsTheHeaderCannotHold)
{
    Image empty;
    EXPECT_THROW(vqtools::EncodeTarga(empty, TargaDepth::Rgba32, TargaPacking::Raw), std::invalid_argument);
    Image far = Sample(2, 2, 0);
    // The origin field is a signed 16-bit number, so 32767 is its largest value.
    far.originY = 40000;
    EXPECT_THROW(vqtools::EncodeTarga(far, TargaDepth::Rgba32, TargaPacking::Raw), std::invalid_argument);
    Image torn = Sample(2, 2, 0);
    // Leaves three pixels in an image that still claims 2 by 2.
    torn.pixels.pop_back();
    EXPECT_THROW(vqtools::EncodeTarga(torn, TargaDepth::Rgba32, TargaPacking::Raw), std::invalid_argument);
}

TEST(WaveWriter, WritesPcmFormatAndEvenData)
{
    const std::int16_t samples[] = {0, 1000, -1000, 32767, -32768};
    const vqtest::Bytes wav = vqtools::EncodeWave(samples, 22050);
    // The 44 bytes are the RIFF form header (12), the fmt chunk (8 + 16) and the data chunk header
    // (8); five 16-bit samples add 10.
    ASSERT_EQ(wav.size(), 44u + 10u);
    const vqtest::Wave w = vqtest::DecodeWave(wav);
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 22050u);
    EXPECT_EQ(w.byteRate, 44100u);
    EXPECT_EQ(w.blockAlign, 2);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.dataSize, 10u);
    EXPECT_EQ(vqtest::U32(wav, 4), wav.size() - 8);
    // Samples 3 and 4 sit 6 and 8 bytes into the data; the two extremes show that neither is
    // clipped or loses its sign.
    EXPECT_EQ(vqtest::U16(wav, 44 + 6), 0x7FFFu);
    EXPECT_EQ(vqtest::U16(wav, 44 + 8), 0x8000u);

    EXPECT_THROW(vqtools::EncodeWave({}, 22050), std::invalid_argument);
    EXPECT_THROW(vqtools::EncodeWave(samples, 0), std::invalid_argument);
    EXPECT_THROW(vqtools::EncodeWave(samples, 22050, 2), std::invalid_argument);  // half a stereo frame
}

TEST(MidiWriter, OrdersEventsAndEndsTracksWhereAsked)
{
    vqtools::MidiTrack conductor;
    conductor.Tempo(0, 500000);
    conductor.SetEnd(1920);
    vqtools::MidiTrack notes;
    notes.NoteOn(480, 0, 60, 100);  // added out of order
    notes.NoteOff(480, 0, 62);
    notes.NoteOn(0, 0, 62, 90);
    notes.ProgramChange(0, 0, 11);
    // The delta from tick 480 is 199520, stored as 8C 96 60; two bytes of seven bits reach only
    // 16383.
    notes.NoteOff(200000, 0, 60);  // a delta needing three bytes
    const vqtest::Midi m = vqtest::DecodeMidi(vqtools::EncodeMidi({conductor, notes}, 480));
    EXPECT_EQ(m.format, 1);
    EXPECT_EQ(m.division, 480);
    ASSERT_EQ(m.tracks.size(), 2u);
    EXPECT_EQ(m.tracks[0].back().tick, 1920u);
    const auto& t = m.tracks[1];
    // Five added events and the end-of-track event the writer supplies, since this track never
    // calls SetEnd.
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0].bytes, (std::vector<std::uint8_t>{0xC0, 11}));  // program before the note at tick 0
    EXPECT_EQ(t[1].bytes, (std::vector<std::uint8_t>{0x90, 62, 90}));
    EXPECT_EQ(t[2].tick, 480u);
    EXPECT_EQ(t[2].bytes[0], 0x80);  // the note-off comes before the note-on at one tick
    EXPECT_EQ(t[3].bytes[0], 0x90);
    EXPECT_EQ(t[4].tick, 200000u);
    // The reader leaves out the zero length byte, so only the status and the meta type remain.
    EXPECT_EQ(t[5].bytes, (std::vector<std::uint8_t>{0xFF, 0x2F}));
    EXPECT_EQ(t[5].tick, 200000u);  // the end follows the last event when that is later
}

TEST(MidiWriter, MakesEveryFileEvenAndRefusesBadInput)
{
    // In the shortest encoding the file takes 30 bytes plus the name, so lengths 1 and 3 would
    // come out odd. DecodeMidi rejects bytes after the last track or after the end event, so the
    // evening byte has to lie inside the track, before its end.
    for (int extra = 0; extra < 4; ++extra) {
        vqtools::MidiTrack track;
        track.Text(0, 3, std::string(static_cast<std::size_t>(extra), 'x'));
        const vqtest::Bytes file = vqtools::EncodeMidi({track}, 96);
        EXPECT_EQ(file.size() % 2, 0u) << "name length " << extra;
        EXPECT_EQ(vqtest::DecodeMidi(file).format, 0);
    }
    EXPECT_THROW(vqtools::EncodeMidi({}, 480), std::invalid_argument);
    EXPECT_THROW(vqtools::EncodeMidi({vqtools::MidiTrack{}}, 0), std::invalid_argument);
    vqtools::MidiTrack bad;
    // Channels run from 0 to 15. These two calls must throw themselves, before anything is
    // encoded.
    EXPECT_THROW(bad.NoteOn(0, 16, 60, 100), std::invalid_argument);
    EXPECT_THROW(bad.Tempo(0, 0), std::invalid_argument);
}

}  // namespace

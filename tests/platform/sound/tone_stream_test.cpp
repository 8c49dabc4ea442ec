// The speaker's timeline: where requests start, how the tones of a sweep join, what a
// request does to a tone still sounding, and when the stream counts as quiet.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sound/tone_stream.h"

namespace {

using platform::ToneStream;
using platform::WaveState;
using Samples = std::vector<std::int16_t>;

// Requests are put to a fresh ToneStream at given sample positions, the stream is rendered in
// steps, and the samples are compared one for one with a wave built by calling renderTone
// directly. That reference carries one wave state from piece to piece, so a match proves the phase
// as well as the timing. Positions count samples from the start of the stream. The order of
// requests and renderTo calls matters, because what has already been rendered decides whether a
// request can still join, replace or follow a tone.
constexpr int RATE = 48000;
const std::int64_t JOIN = platform::samplesFor(platform::JOIN_SECONDS, RATE);
const std::int64_t FADE = platform::samplesFor(platform::FADE_SECONDS, RATE);

// What one continuous wave sounds like: pieces of (frequency, samples) back to back.
Samples continuous(const std::vector<std::pair<double, std::int64_t>>& pieces) {
    // A piece of frequency 0 stands for silence, including the fade-out of the tone before it.
    Samples out;
    WaveState wave;
    for (const auto& [hertz, count] : pieces) {
        const std::size_t first = out.size();
        out.resize(first + static_cast<std::size_t>(count));
        // The state returned for one piece starts the next, so no border restarts the phase. The
        // span is taken after the resize, which may move the buffer.
        wave = platform::renderTone(wave, hertz, RATE, std::span(out).subspan(first));
    }
    return out;
}

// Looks at from up to but not including to; both must lie within the samples, with from no greater
// than to.
bool silent(const Samples& samples, std::int64_t from, std::int64_t to) {
    return std::all_of(samples.begin() + from, samples.begin() + to, [](std::int16_t s) { return s == 0; });
}

// The first tone covers 100 to 340. Even a request JOIN - 1 samples late is moved back to 340, so
// the second tone ends at 340 + 192 = 532 whatever the lateness.
TEST(ToneStream, ARequestArrivingShortlyAfterTheLastToneEndedJoinsItWithoutAGap) {
    for (const std::int64_t lateBy : {std::int64_t{0}, std::int64_t{1}, JOIN - 1}) {
        SCOPED_TRACE(lateBy);
        ToneStream stream(RATE);
        Samples out;
        stream.request(600, 0.005, 100);  // 240 samples
        stream.renderTo(340 + lateBy, out);
        EXPECT_EQ(stream.rendered(), 340);  // waits at the end for a successor
        stream.request(680, 0.004, 340 + lateBy);
        stream.renderTo(2000, out);
        EXPECT_EQ(out, continuous({{0, 100}, {600, 240}, {680, 192}, {0, 2000 - 532}}));
    }
}

TEST(ToneStream, LatenessAddsUpAlongASweepAndItsTonesJoinUntilTheSumPassesTheLimit) {
    // Each request comes 2 ms after the previous tone would have ended, had that tone
    // started at its own request; the stream renders up to just before each arrival.
    const std::int64_t late = platform::samplesFor(0.002, RATE);
    // The number of 96-sample delays that fit into the allowed drift; request number limit may
    // still join, the next one may not.
    const auto limit = static_cast<int>(platform::samplesFor(platform::DRIFT_SECONDS, RATE) / late);
    ToneStream stream(RATE);
    Samples out;
    std::vector<std::pair<double, std::int64_t>> expected{{0, 100}};
    std::int64_t arrival = 100;
    // Tone k joins at 100 + 240 k but is requested at 100 + 336 k, so the lateness grows by 96
    // samples a tone. For k = 3 that is 820 against 1108.
    for (int k = 0; k <= limit + 1; ++k) {
        if (k > 0) stream.renderTo(100 + 240 * k + 1, out);  // just past the end of the tone before
        stream.renderTo(arrival - 1, out);
        stream.request(600 + 80 * k, 0.005, arrival);  // 240 samples
        // Past the limit the tone starts at its own request, and the whole accumulated lateness
        // shows up as silence at once.
        if (k == limit + 1) expected.push_back({0, arrival - (100 + 240 * k)});  // the gap
        expected.push_back({600 + 80 * k, 240});
        arrival += 240 + late;
    }
    stream.renderTo(arrival + 1000, out);
    // The loop has already moved arrival on by 240 + late, so arrival - late is the end of the
    // last tone.
    expected.push_back({0, static_cast<std::int64_t>(out.size()) - (arrival - late)});
    EXPECT_EQ(out, continuous(expected));
}

// All four requests are queued before anything is rendered. The second tone ends at 580, the
// silence runs from there to 1156, and the last tone starts at 1156 as requested instead of 96
// samples early.
TEST(ToneStream, ASilentToneEndsTheSumOfLatenessSoTheNextSweepStartsAtItsOwnTime) {
    const std::int64_t late = platform::samplesFor(0.002, RATE);
    ToneStream stream(RATE);
    Samples out;
    stream.request(600, 0.005, 100);               // 240 samples, to 340
    stream.request(680, 0.005, 340 + late);        // joins at 340, 2 ms ahead of its time
    stream.request(30000, 0.01, 580 + late);       // silence, on time: from its own time
    stream.request(760, 0.005, 580 + late + 480);  // on time after the silence
    stream.renderTo(3000, out);
    EXPECT_EQ(out, continuous({{0, 100}, {600, 240}, {680, 240}, {0, late + 480}, {760, 240},
                               {0, 3000 - (1060 + late + 240)}}));
}

// The request at 339 does not cut off the last sample: the first tone keeps its full 240 and the
// second starts at 340.
TEST(ToneStream, ARequestAMomentBeforeTheEndOfTheLastToneIsItsSuccessor) {
    ToneStream stream(RATE);
    Samples out;
    stream.request(600, 0.005, 100);
    stream.renderTo(339, out);
    stream.request(680, 0.004, 339);
    stream.renderTo(2000, out);
    EXPECT_EQ(out, continuous({{0, 100}, {600, 240}, {680, 192}, {0, 2000 - 532}}));
}

TEST(ToneStream, WithNoSuccessorTheToneFadesOutOnceTheJoiningTimeHasPassed) {
    ToneStream stream(RATE);
    Samples out;
    stream.request(1000, 0.01, 0);  // 480 samples
    // One sample short of the joining time the stream still holds at 480; the next sample ends the
    // wait and releases the fade-out.
    stream.renderTo(480 + JOIN - 1, out);
    EXPECT_EQ(stream.rendered(), 480);
    stream.renderTo(480 + JOIN, out);
    EXPECT_EQ(stream.rendered(), 480 + JOIN);
    EXPECT_EQ(out, continuous({{1000, 480}, {0, JOIN}}));
    EXPECT_TRUE(silent(out, 480 + FADE, 480 + JOIN));
}

TEST(ToneStream, ALateRequestStartsAtItsOwnPositionAfterSilenceFromARisingEdge) {
    ToneStream stream(RATE);
    Samples out;
    stream.request(1000, 0.01, 0);
    stream.renderTo(480 + JOIN, out);
    const std::int64_t late = 480 + JOIN + 300;
    stream.request(800, 0.01, late);
    stream.renderTo(late + 1000, out);
    ASSERT_EQ(stream.rendered(), late + 1000);
    // The range includes the sample at late itself, since a wave starting on a rising edge begins
    // at zero.
    EXPECT_TRUE(silent(out, 480 + FADE, late + 1));
    const Samples fresh = platform::synthesizeTone(800, 0.01, RATE);
    EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), out.begin() + late));
}

TEST(ToneStream, ARequestWhileAToneSoundsReplacesItFromThereAndCarriesItsPhaseOn) {
    ToneStream stream(RATE);
    Samples out;
    stream.request(500, 1.0, 0);
    stream.renderTo(1000, out);
    stream.request(900, 0.005, 1010);  // 240 samples
    stream.renderTo(5000, out);
    EXPECT_EQ(out, continuous({{500, 1010}, {900, 240}, {0, 5000 - 1250}}));
}

// The tone starts at 600, not 400, and keeps its full 96 samples; the 200 missed ones are not
// taken off its length.
TEST(ToneStream, ARequestForAPositionAlreadyRenderedStartsAtOnce) {
    ToneStream stream(RATE);
    Samples out;
    stream.renderTo(600, out);
    stream.request(700, 0.002, 400);  // 96 samples
    stream.renderTo(2000, out);
    EXPECT_EQ(out, continuous({{0, 600}, {700, 96}, {0, 2000 - 696}}));
}

// 30000 Hz lies above half the sample rate. Its 480 silent samples are still waited on like a
// tone's, so the request at 482 joins at 480.
TEST(ToneStream, AnInaudibleToneIsSilenceThatTheNextToneStillJoins) {
    ToneStream stream(RATE);
    Samples out;
    stream.request(30000, 0.01, 0);
    stream.renderTo(480 + JOIN - 2, out);
    EXPECT_EQ(stream.rendered(), 480);
    stream.request(600, 0.005, 482);
    stream.renderTo(2000, out);
    EXPECT_EQ(out, continuous({{0, 480}, {600, 240}, {0, 2000 - 720}}));
}

TEST(ToneStream, FinishRendersWhatIsLeftAndTheFadeOut) {
    ToneStream stream(RATE);
    Samples out;
    stream.request(600, 0.01, 50);
    stream.finish(out);
    // The exact length is left open beyond the fade-out, so the last piece of the reference takes
    // up whatever remains after 530.
    ASSERT_GE(out.size(), static_cast<std::size_t>(530 + FADE));
    EXPECT_EQ(out, continuous({{0, 50}, {600, 480}, {0, static_cast<std::int64_t>(out.size()) - 530}}));
    EXPECT_EQ(out.back(), 0);
}

TEST(ToneStream, TheStreamIsQuietOnlyWhenNothingAudibleSoundsOrIsStillToCome) {
    ToneStream stream(RATE);
    Samples out;
    EXPECT_EQ(stream.quietSince(), 0);
    stream.request(30000, 0.01, 0);
    EXPECT_EQ(stream.quietSince(), 0);
    stream.request(600, 0.01, 2000);
    EXPECT_FALSE(stream.quietSince());  // a tone is yet to come
    // The tone's samples end at 2480, but until the joining time is over a successor could still
    // carry it on, so it counts as sounding.
    stream.renderTo(2000 + 480 + JOIN - 1, out);
    EXPECT_FALSE(stream.quietSince());  // it is sounding
    stream.renderTo(2000 + 480 + JOIN + 10, out);
    ASSERT_TRUE(stream.quietSince());
    // Quiet may be dated from the end of the fade-out up to the position rendered, with one sample
    // of leeway at the start.
    EXPECT_GE(*stream.quietSince(), 2000 + 480 + FADE - 1);
    EXPECT_LE(*stream.quietSince(), 2000 + 480 + JOIN + 10);
}

}  // namespace

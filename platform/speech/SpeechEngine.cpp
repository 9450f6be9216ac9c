/*
 * Implements SpeechEngine on espeak-ng. start initialises the library and records success, so the
 * destructor terminates it only after a successful start. selectVoice opens synchronous output and
 * picks the default voice. speak passes each batch of samples to the sink through a static
 * callback; the sink and a failure flag reach that callback as user data attached to the synthesis
 * call.
 */
#include "platform/speech/SpeechEngine.h"

#include <espeak-ng/espeak_ng.h>

namespace {

class EspeakEngine : public SpeechEngine {
public:
    ~EspeakEngine() override {
        if (started_) espeak_ng_Terminate();
    }

    bool start() override {
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        if (context) espeak_ng_ClearErrorContext(&context);
        started_ = (status == ENS_OK);
        return started_;
    }

    int selectVoice() override {
        // Synchronous output makes espeak_Synth hand its samples to the callback before it
        // returns, instead of playing them.
        espeak_ng_STATUS status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
        if (status != ENS_OK) return static_cast<int>(status);
        return static_cast<int>(espeak_ng_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE));
    }

    int sampleRate() const override { return espeak_ng_GetSampleRate(); }

    bool speak(const std::string& text, const SampleSink& sink) override {
        Delivery delivery{&sink, false};
        espeak_SetSynthCallback(&EspeakEngine::deliver);
        // Plain UTF-8 text: no SSML and no phoneme flags, so markup is spoken as written.
        espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                           espeakCHARS_UTF8, nullptr, &delivery);
        espeak_Synchronize();
        // The callback is unhooked so that later synthesis cannot reach this Delivery, which lives
        // only for this call.
        espeak_SetSynthCallback(nullptr);
        return result == EE_OK && !delivery.failed;
    }

private:
    struct Delivery {
        const SampleSink* sink;
        bool failed;
    };

    // Called by the engine from inside espeak_Synth: nothing may escape into its C frames.
    static int deliver(short* wav, int count, espeak_EVENT* events) {
        if (!events || !events->user_data) return 1;
        auto* delivery = static_cast<Delivery*>(events->user_data);
        if (!wav || count <= 0) return 0;
        try {
            (*delivery->sink)(wav, static_cast<std::size_t>(count));
            return 0;
        } catch (...) {
            delivery->failed = true;
            return 1;
        }
    }

    bool started_ = false;
};

}  // namespace

std::unique_ptr<SpeechEngine> createSystemSpeechEngine() {
    return std::make_unique<EspeakEngine>();
}

// The speech device over a voice that keeps what it is handed, as the system's speech engine
// would get it: the text in UTF-16, read as it is and not as markup, handed over without waiting
// for it to be spoken and cutting off what was still being said. A voice that cannot even purge
// (no engine behind it, as under Wine) gives no device, so Spoken Results is greyed.
#include "platform/win32/SapiVoice.h"

#include <sapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct TRequest {
  std::optional<std::wstring> Text; // none: the request that speaks nothing
  DWORD Flags;
  bool operator==(const TRequest&) const = default;
};

// Answers the request that speaks nothing with PurgeAnswer, every text with SayAnswer.
class TKeptVoice final : public TSapiVoice {
public:
  TKeptVoice(std::vector<TRequest>& Requests, HRESULT PurgeAnswer, HRESULT SayAnswer)
      : Requests(Requests), PurgeAnswer(PurgeAnswer), SayAnswer(SayAnswer) {}
  HRESULT Speak(const wchar_t* Text, DWORD Flags) override {
    Requests.push_back({Text ? std::optional<std::wstring>(Text) : std::nullopt, Flags});
    return Text ? SayAnswer : PurgeAnswer;
  }

private:
  std::vector<TRequest>& Requests;
  HRESULT PurgeAnswer;
  HRESULT SayAnswer;
};

constexpr DWORD Purge = SPF_ASYNC | SPF_PURGEBEFORESPEAK;
constexpr DWORD Said = SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML;

struct TTextRow {
  const char* Name;
  std::string Text;
  std::wstring Heard;
};

class SpeechDeviceText : public testing::TestWithParam<TTextRow> {};

TEST_P(SpeechDeviceText, IsHandedOverAsItStandsAfterThePurgeThatProvesTheEngine) {
  std::vector<TRequest> Requests;
  const std::unique_ptr<TSpeechDevice> Device =
      SapiSpeechDevice(std::make_unique<TKeptVoice>(Requests, S_OK, S_OK));
  ASSERT_NE(Device, nullptr);
  EXPECT_TRUE(Device->Say(GetParam().Text));
  EXPECT_EQ(Requests, (std::vector<TRequest>{{std::nullopt, Purge}, {GetParam().Heard, Said}}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpeechDeviceText,
    testing::Values(
        TTextRow{"English", "Elapsed time 1 minute 5.250 seconds",
                 L"Elapsed time 1 minute 5.250 seconds"},
        // A decimal comma and letters beyond ASCII, as other regional formats give them.
        TTextRow{"Accented",
                 "Temps \xC3\xA9"
                 "coul\xC3\xA9 5,250 secondes",
                 L"Temps \u00E9coul\u00E9 5,250 secondes"},
        // Markup characters are read as text, never as the engine's XML.
        TTextRow{"MarkupCharacters", "<pitch absmiddle=\"10\"/> 5 & 6",
                 L"<pitch absmiddle=\"10\"/> 5 & 6"}),
    [](const testing::TestParamInfo<TTextRow>& Info) { return std::string(Info.param.Name); });

TEST(SpeechDevice, AVoiceWithNoEngineBehindItGivesNoDevice) {
  std::vector<TRequest> Requests;
  EXPECT_EQ(SapiSpeechDevice(std::make_unique<TKeptVoice>(Requests, E_NOTIMPL, S_OK)), nullptr);
  EXPECT_EQ(Requests, (std::vector<TRequest>{{std::nullopt, Purge}}));
}

TEST(SpeechDevice, AnEngineThatFailsLaterEndsTheDevicesSaying) {
  std::vector<TRequest> Requests;
  const std::unique_ptr<TSpeechDevice> Device =
      SapiSpeechDevice(std::make_unique<TKeptVoice>(Requests, S_OK, E_FAIL));
  ASSERT_NE(Device, nullptr);
  EXPECT_FALSE(Device->Say("Elapsed time 5 seconds"));
}

} // namespace

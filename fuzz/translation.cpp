#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/LocalizationTemplate.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "world/L10n.h"
#include "world/Localization.h"

// The translation table is a file shipped beside the game, which anybody can edit or truncate:
// any text, read in any language, gives a translator that answers every lookup.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // Taken from the end, so that a table given as it is reads whole and in some language.
    static const std::vector<std::string> asked = {"",   "en",    "de",      "ru",
                                                   "ja", "pt_BR", "zh-Hant", "DE"};
    const std::string language = asked[input.ConsumeIntegralInRange<size_t>(0, asked.size() - 1)];
    const int offset = input.ConsumeIntegralInRange(0, 2);
    const std::string table = input.ConsumeRemainingBytesAsString();

    cf::Scene scene(1);
    scene.system<cf::Device>().language = "de";
    cf::Template translator{"Localization", 0,
                            [&](cf::Scene& s, cf::Transform*) -> cf::GameObject& {
                                cf::GameObject& root = s.CreateObject("Localization");
                                cf::Localization& l = root.AddComponent<cf::Localization>();
                                l.translation = table;
                                l.languages = cf::LocalizationTemplate::Languages();
                                l.offset = offset;
                                l.test = !language.empty();
                                l.testLanguage = language;
                                return root;
                            }};
    scene.Instantiate(translator);
    for (const char* key : {"settings.title", "SETTINGS.TITLE", "$", "", "context", "en"})
        cf::L10n::T(key);
    cf::L10n::T(table.substr(0, table.find(',')));
    return 0;
}

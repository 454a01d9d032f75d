// The Sierra games whose layout the Add Game dialog knows by name. The ID is
// the prefix of a version 3 game's combined directory file (MH2DIR, GRDIR);
// version 2 games have none. "Demo Pack #4" and the King's Quest 4 demo both
// ship as DMDIR, so they share the ID "DM".
#include "addgame/core/knowngames.h"

namespace zemra {

namespace {

const VersionProfile* const kEarlyV2 = &versionProfiles[0];
const VersionProfile* const kCommonV2 = &versionProfiles[1];
const VersionProfile* const kEarlyV3 = &versionProfiles[3];
const VersionProfile* const kCommonV3 = &versionProfiles[4];

}  // namespace

const KnownGame KnownGames[18] = {
    {kCommonV2, "", "King's Quest 1"},
    {kCommonV2, "", "King's Quest 2"},
    {kCommonV2, "", "King's Quest 3"},
    {kEarlyV3, "KQ4", "King's Quest 4"},
    {kCommonV3, "DM", "King's Quest 4 Demo"},
    {kCommonV2, "", "Leisure Suit Larry"},
    {kCommonV3, "MH", "Manhunter 1:New York"},
    {kCommonV3, "MH2", "Manhunter 2:San Francisco"},
    {kCommonV2, "", "Police Quest"},
    {kCommonV2, "", "Space Quest 1"},
    {kCommonV2, "", "Space Quest 2"},
    {kCommonV3, "GR", "Gold Rush!"},
    {kCommonV2, "", "The Black Cauldron"},
    {kEarlyV2, "", "Donald Duck's Playground"},
    {kCommonV2, "", "Mixed Up Mother Goose"},
    {kCommonV3, "DM", "Demo Pack #4"},
    {nullptr, "", "<Other>"},
    {nullptr, nullptr, nullptr},
};

}  // namespace zemra

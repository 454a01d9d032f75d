/*
 * Works out what a game folder holds and puts the finding into words. DetectFolder fills a
 * FolderDetection from the folder's defaults and its combined directory files, stopping early with
 * an outcome when there is no folder or no words.tok. DescribeDetection turns that record into one
 * line without touching the disk again.
 */
#include "cli/detect.h"

#include "addgame/core/gamedefaults.h"
#include "agiread/gamefiles.h"
#include "cli/nametext.h"
#include "files/filepath.h"
#include "files/folders.h"

namespace zemra {

FolderDetection DetectFolder(const std::string& folder) {
    FolderDetection detection;
    detection.folder = folder;
    if (!IsFolder(folder)) {
        detection.outcome = FolderDetection::Outcome::kNoFolder;
        return detection;
    }
    const std::string base = IsPathSeparator(folder.back()) ? folder : folder + kPathSeparator;
    const FolderDefaults defaults = DetectFolderDefaults(AbsolutePath(base));
    // Copied before the words.tok test, so that the caller can still warn about agidata.ovl when
    // the folder turns out to be no game.
    detection.agidataProblem = defaults.agidataProblem;
    if (!defaults.hasWordsTok) {
        detection.outcome = FolderDetection::Outcome::kNoWordsTok;
        return detection;
    }
    detection.combinedIds = FindCombinedDirectories(base);
    // What agidata.ovl says wins over a combined directory file; with neither, source keeps its
    // initial kDefault.
    if (defaults.detectedFromAgidata)
        detection.source = FolderDetection::ProfileSource::kAgidata;
    else if (!detection.combinedIds.empty())
        detection.source = FolderDetection::ProfileSource::kCombinedDirectory;
    detection.profile = defaults.profile;
    // NeedsGameId reads profile and combinedIds, so both must be set by now.
    detection.gameId = detection.NeedsGameId() ? std::string() : defaults.gameId;
    detection.name = defaults.name;
    return detection;
}

// The two failed outcomes return first, because profile is still null for them and the rest reads
// through it.
std::string DescribeDetection(const FolderDetection& detection) {
    const std::string& folder = detection.folder;
    if (detection.outcome == FolderDetection::Outcome::kNoFolder) return folder + ": no such folder";
    if (detection.outcome == FolderDetection::Outcome::kNoWordsTok)
        return folder + ": holds no words.tok, not an AGI game folder";
    std::string source = "default";
    if (detection.source == FolderDetection::ProfileSource::kAgidata)
        source = "found in agidata.ovl";
    else if (detection.source == FolderDetection::ProfileSource::kCombinedDirectory)
        source = "combined directory file " + CombinedDirectoryName(detection.combinedIds.front());
    // A version 3 game is read through its <ID>dir file; say when there
    // is none, or when the one taken was a choice among several.
    const std::vector<std::string>& ids = detection.combinedIds;
    std::string id = "\"" + detection.gameId + "\"";
    const bool version3 = ProfileRow(detection.profile) >= kFirstVersion3Row;
    if (detection.NeedsGameId()) {
        id = "none (no <ID>dir file found)";
    } else if (version3 && ids.size() > 1) {
        // With the IDs A and B this yields "(the first of 2 combined directory files: ...)", both
        // file names joined by a comma.
        std::string files;
        for (const std::string& other : ids) files += (files.empty() ? "" : ", ") + CombinedDirectoryName(other);
        id += " (the first of " + std::to_string(ids.size()) + " combined directory files: " + files + ")";
    }
    return folder + ": row " + std::to_string(ProfileRow(detection.profile)) + " \"" + detection.profile->name +
           "\" (" + source + "), ID " + id + ", name \"" + ShowImageName(detection.name) + "\"";
}

}  // namespace zemra

/*
 * Supplies the texts that BuildWordList tries against a game's dictionary before the remaining
 * numbers fall back to their first entry. The rows are used first and the preferred texts second,
 * and both passes take the numbers they settle out of the working copy, so an earlier match shuts
 * out later ones. The preferred list must hold exactly kPreferredWordCount texts: one more does
 * not compile, and one fewer leaves a null pointer at the end, which AddPreferredWords passes on
 * unchecked.
 */
#include "wordlist/wordtables.h"

namespace zemra {

// AddSeparateSynonyms reads a row up to its first null, which the shorter initializers leave
// behind them. If a dictionary had "enter" and "exit" both under number 5, each would get a record
// numbered 5, and only then would 5 be removed. Any other text of number 5 then gets no record.
// That also reaches the list below: "eat" stands there too, but its number is gone by then.
const std::array<std::array<const char*, kSeparateSynonymRowLength>, kSeparateSynonymRowCount> separateSynonymRows = {{
    {"enter", "exit"},
    {"taste", "eat", "drink"},
    {"hug", "kiss"},
    {"cabinet", "closet", "cupboard", "wardrobe"},
    {"bureau", "chest", "dresser"},
    {"purchase", "pay"},
    {"car", "taxi"},
}};

// The order matters: a text earlier in the list wins its word number from
// every later text of the same number.
// clang-format off
const std::array<const char*, kPreferredWordCount> preferredWords = {
    "look", "marry", "take", "button", "phone", "hallway", "drinks", "hole", "cigarette", "yes", "no", "wall",
    "area", "wallet", "ground", "stairs", "window", "open", "move", "climb", "talk", "garbage", "ledge",
    "under", "over", "drawer", "carpet", "out", "key", "give", "lie down", "touch", "empty", "find", "behind",
    "door", "clothes", "lock", "break", "listen", "table", "shelf", "book", "thank you", "box", "jump", "man",
    "woman", "start", "ignite", "fire", "meter", "lips", "basket", "wine", "food", "steal", "knife", "cut",
    "sink", "sit down", "hit", "knock on", "cover", "bottle", "television", "put on", "ashtray", "bill",
    "pass", "ladder", "capsule", "negotiate", "flower", "elevator", "paper", "ken sent me", "feel",
    "bartender", "sleep", "pills", "water", "rope", "ring", "blow up", "release", "booze", "remote control",
    "whiskey", "bathroom", "mat", "notes", "wash", "candy", "doll", "magazine", "old", "building", "get up",
    "change", "channel", "jukebox", "wipe", "attatch", "clothes line", "decrease", "increase", "spray", "bar",
    "church", "lint", "blackjack", "slots", "dog", "pole", "rough", "plants", "boo", "music", "junk food",
    "gamble", "lever", "split", "rules", "swim suit", "moose", "undress", "dress", "artwork", "fan",
    "yourself", "fire hydrant", "enjoy", "disc jockey", "roof", "weapon", "onto", "person", "watch", "waiter",
    "spit", "shout", "dive", "under water", "bucket", "leg", "bubbles", "credit card", "pause", "suit",
    "cooler", "information", "cheer", "stop", "inventory", "crack", "crap", "leak", "screw", "fart", "boobs",
    "ass", "dong", "up yours", "business card", "work", "computer console", "transporter", "screen",
    "fuel pump", "close", "catch", "rock", "push", "position", "forest", "help", "swim", "climb", "ground",
    "plants", "smell", "stand up", "knife", "torch", "soup", "catch", "opening", "bag", "get in", "tree",
    "key", "light", "knight", "pump", "eat", "silence", "name", "bird", "feed", "diamond", "throw", "drop",
    "cast", "fence", "stove", "fly", "move", "woman", "remove", "river", "guitar", "initialize", "hat",
    "chair", "keyhole", "duck", "suite", "body"
};
// clang-format on

}  // namespace zemra

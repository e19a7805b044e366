#pragma once
// The long narration texts kept as shared strings, built at start-up; each
// is printed as one narration paragraph.

#include <string>

// Chapter 1: the swordsman comes home from the tavern and meets hobgoblins.
extern const std::string Traktir1_o;
// Chapter 1: the rogue comes home from his night's "fishing" and meets hobgoblins.
extern const std::string City2_o;

// Chapter 2: the way into the goblins' den.
extern const std::string proh_logova1_o;
extern const std::string proh_logovo1_2_o;
extern const std::string proh_logovo1_3_o;

// Chapter 2: the store room full of junk.
extern const std::string S_Hlam1_o;
extern const std::string S_Hlam2_o;

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Clear.h"
#include "DataManager.h"
#include "StartLine.h"
#include "platform/input/InputScript.h"
#include "support/Autopilot.h"
#include "support/Harness.h"

namespace {

struct Flight {
    const char* scene;
    int stageNumber;
    std::vector<support::Autopilot::Waypoint> waypoints;  // for re-recording the run
};

const std::vector<Flight>& flights() {
    static const std::vector<Flight> all = {
        {"Stage_1", 1, {{8, 4.5f}, {20, 4.5f}, {32, 4.5f}, {38, 1.8f}}},
        {"Stage_2",
         2,
         {{8, 8.5f},
          {14, 9},
          {20, 8},
          {22, 3},
          {28, 2.5f},
          {32, 3},
          {35, 8.5f},
          {40, 9},
          {45, 8},
          {47, 3},
          {53, 3},
          {57, 4.2f},
          {62, 1.8f}}},
        {"Stage_3",
         3,
         {{8, 3.2f},
          {14, 2.5f},
          {20.5f, 3},
          {22.5f, 9},
          {22.5f, 13},
          {19.5f, 14},
          {19.5f, 19},
          {21, 21},
          {27, 20.5f},
          {31, 17},
          {36, 16.5f},
          {36, 20.5f},
          {42, 20.5f},
          {44, 15.8f}}},
        // Under the lone balloon, then under each balloon that plugs a gap: the propeller pops
        // them from below.
        {"Stage_4",
         4,
         {{7, 2},
          {11, 1.8f},
          {17, 2.5f},
          {23, 1.6f},
          {29, 2.5f},
          {34.5f, 1.5f},
          {37.5f, 1.5f},
          {42, 2},
          {47, 1.2f},
          {50.5f, 1.2f},
          {54, 1.2f},
          {60, 1.8f}}},
        // Through the lone pad, the tunnel's chain of pads low down, and up off the last pad
        // onto the goal's step.
        {"Stage_5",
         5,
         {{5, 1},
          {8, 0.9f},
          {14, 2},
          {26, 2},
          {30, 1.3f},
          {33, 1},
          {40, 1},
          {47, 1},
          {54, 1.5f},
          {58.5f, 1},
          {58.5f, 8},
          {66, 8},
          {72, 7.8f}}},
        // Into the lone block, through the low tunnel's two gates, and off the pad through the
        // fast tunnel's three.
        {"Stage_6",
         6,
         {{6, 1.5f},
          {12, 1.5f},
          {18, 1.5f},
          {24, 1.3f},
          {27, 1.3f},
          {33, 1.3f},
          {37, 1.2f},
          {40, 0.9f},
          {47, 1.3f},
          {50.5f, 1.3f},
          {54, 1.3f},
          {60, 1.5f},
          {64, 1.8f}}},
        // Bumps the lone rock until it shatters (a waypoint just past its face is reached only
        // by touching it), then each rock of the low passage, and breaks the gate on the way out.
        {"Stage_7", 7, {{9, 1.4f},     {13.9f, 1.4f}, {10, 1.4f},    {13.9f, 1.4f}, {10, 1.4f},
                        {13.9f, 1.4f}, {10, 1.4f},    {13.9f, 1.4f}, {18, 1.4f},    {24, 1.2f},
                        {29.9f, 1.2f}, {26.5f, 1.2f}, {29.9f, 1.2f}, {26.5f, 1.2f}, {29.9f, 1.2f},
                        {26.5f, 1.2f}, {29.9f, 1.2f}, {37.9f, 1.2f}, {34.5f, 1.2f}, {37.9f, 1.2f},
                        {34.5f, 1.2f}, {37.9f, 1.2f}, {34.5f, 1.2f}, {37.9f, 1.2f}, {46, 1.3f},
                        {52, 1.3f},    {62, 1.8f}}},
        // High over the spike strips, then weaving through the corridor between the floor's
        // needles and the ceiling's, and down past the last strip.
        {"Stage_8",
         8,
         {{6, 5},
          {20, 5.5f},
          {24, 5.6f},
          {28, 6.2f},
          {32, 4.9f},
          {36, 6.2f},
          {40, 4.9f},
          {44, 6.2f},
          {48, 4.9f},
          {52, 6.2f},
          {56, 5.6f},
          {60, 4},
          {66, 3},
          {72, 1.8f}}},
        // Over the pen, then low through the passage behind the lions, which break its needles
        // (without them the flight dies on the first one).
        {"Stage_9",
         9,
         {{6, 3},
          {14, 3.5f},
          {22, 3},
          {27, 1.5f},
          {31, 1.4f},
          {36, 1.4f},
          {42, 1.4f},
          {48, 1.5f},
          {56, 2},
          {62, 1.8f}}},
        // Into the open hall's iron balloon, up to the corridor over the blocks, into the side of
        // the balloon over the slot (its weight shatters the rocks below), back and down into
        // the passage and over the fallen weight (without the weight the rocks hold the flight
        // until the time is over).
        {"Stage_10",
         10,
         {{6, 3},
          {10, 7.4f},
          {14, 7.6f},
          {20, 9},
          {23, 11.5f},
          {30, 11.8f},
          {36, 12.4f},
          {29, 11.5f},
          {23, 10},
          {22, 4},
          {23, 1.6f},
          {27, 1.5f},
          {34, 1.8f},
          {40, 1.6f},
          {48, 2},
          {62, 1.8f}}},
        // Low over the pens and the tunnel's lions, popping from below the balloons that plug the
        // gap under the hanger and guard the tunnel's mouth.
        {"Stage_11",
         11,
         {{6, 2.5f},
          {13, 2.6f},
          {20, 2.6f},
          {27, 2.4f},
          {34, 2.6f},
          {40, 2.6f},
          {44, 2.6f},
          {48, 2.4f},
          {56, 2.4f},
          {62, 2.2f},
          {66, 1.8f}}},
        // Off the pad through the gate, under the hanger's balloon, weaving the needle corridor,
        // behind the lion through its passage, and bumping the last rock open.
        {"Stage_12", 12, {{5, 1},        {6, 0.9f},     {14, 1.3f},    {19, 1.3f},    {23, 1.6f},
                          {31, 1.6f},    {36, 2.5f},    {40, 4.5f},    {44, 5.8f},    {48, 3.6f},
                          {52, 5.8f},    {56, 4.5f},    {59, 1.5f},    {62, 1.4f},    {67, 1.4f},
                          {72, 1.4f},    {76, 1.4f},    {82.9f, 1.4f}, {79.5f, 1.4f}, {82.9f, 1.4f},
                          {79.5f, 1.4f}, {82.9f, 1.4f}, {79.5f, 1.4f}, {82.9f, 1.4f}, {88, 1.5f},
                          {96, 1.8f}}},
        // High over the first train, over the hall's end and down the entry shaft, where it
        // waits a second for the tunnel's train to pass below (without the wait the train
        // catches it), then behind the train and up the exit shaft.
        {"Stage_13",
         13,
         {{6, 4},
          {16, 4.5f},
          {26, 9.5f},
          {33, 10},
          {38.5f, 6},
          {38.5f, 4.5f, 1},
          {40, 1.5f},
          {46, 1.5f},
          {54, 1.5f},
          {61.5f, 1.5f},
          {61.5f, 6},
          {65, 10},
          {72, 10},
          {80, 1.8f}}},
        // Under the ledge's iron, over the hall's end into the corridor, into the side of the
        // balloon over the slot (its weight falls on the track and wrecks the train), back and
        // down the entry shaft, through the tunnel past the wreck and up the exit shaft (without
        // the weight the train pushes the flight back up the entry shaft).
        {"Stage_14",
         14,
         {{6, 3},
          {12, 3},
          {16, 5},
          {24, 10},
          {33, 11},
          {44, 11.6f},
          {52.5f, 11.6f},
          {44, 10.5f},
          {37, 10},
          {37, 1.5f},
          {44, 1.5f},
          {54, 1.5f},
          {62, 1.5f},
          {67.5f, 1.5f},
          {67.5f, 6},
          {71, 10},
          {78, 10},
          {84, 1.8f}}},
        // Into the open shielded balloon, up the shaft shoving its two balloons aside, and along
        // the gallery under the shielded iron weight.
        {"Stage_15",
         15,
         {{5, 4},
          {9, 4.2f},
          {12, 3},
          {16, 3},
          {17.5f, 6},
          {17.5f, 12},
          {18, 16},
          {18, 21},
          {24, 21},
          {30, 16.5f},
          {40, 16},
          {48, 15.8f}}},
        // High over the open dragon, over the hall's end into the corridor, into the side of the
        // balloon over the slot (its weight kills the passage's dragon), back, down the entry
        // shaft, through the passage and up the exit shaft (without the weight the dragon
        // blocks the passage and the flight dies on it).
        {"Stage_16",
         16,
         {{6, 4},
          {14, 5},
          {20, 8},
          {26, 10},
          {36, 10.5f},
          {43, 11.6f},
          {47, 11.6f},
          {40, 10.5f},
          {33, 10},
          {33, 1.4f},
          {40, 1.4f},
          {46, 1.4f},
          {54, 1.4f},
          {60, 1.4f},
          {63.5f, 1.4f},
          {63.5f, 6},
          {67, 10},
          {74, 10},
          {80, 1.8f}}},
        // Over the pen, low into the tunnel, up into the niche to wait six seconds while the
        // monster passes beneath (without the wait it is caught in the tunnel), then out behind
        // it.
        {"Stage_17",
         17,
         {{6, 4},
          {16, 4.5f},
          {26, 3},
          {29, 1.3f},
          {36, 1.3f},
          {42, 1.3f},
          {45, 3.6f, 6},
          {48, 1.3f},
          {56, 1.3f},
          {62, 2},
          {74, 1.8f}}},
        // Over the train and its pad, low through the monster's tunnel (the monster is at the far
        // end as the flight passes the niche), over the dragon under its hanger, over the last
        // train and up to the goal's step.
        {"Stage_18",
         18,
         {{6, 4.5f},
          {17, 5},
          {28, 4.5f},
          {33, 1.3f},
          {40, 1.3f},
          {46, 1.3f},
          {49, 3.6f},
          {52, 1.3f},
          {60, 1.3f},
          {66, 2},
          {70, 2.7f},
          {78, 2.7f},
          {82, 4.5f},
          {92, 5},
          {100, 5},
          {105, 4.8f}}},
        // Over the waiting monster, over the lion that starts the second one, and along the
        // lane over the corridor's spinning stars (straight through their middle it is caught).
        {"Stage_19",
         19,
         {{6, 3},
          {14, 7},
          {22, 5},
          {31, 5},
          {38, 5},
          {42, 5.2f},
          {50, 5.2f},
          {60, 5.2f},
          {66, 3},
          {74, 1.8f}}},
        // Through the open spawner, through the one at the passage's mouth, waiting two seconds
        // for its lion to break the first needle, through the inner one, waiting for the second
        // needle (without the spawners the flight dies on the first needle).
        {"Stage_20",
         20,
         {{6, 3},
          {12, 2.5f},
          {20, 3},
          {27, 1.5f},
          {31, 1.4f, 2},
          {36, 1.4f},
          {40, 1.4f, 1.5f},
          {44, 1.4f},
          {50, 1.5f},
          {58, 2},
          {64, 1.8f}}},
        // Through the short corridor's key and gate, up into the gallery through the long
        // corridor's key, back and down into the corridor and through its gate (without the key
        // the gate holds the flight until the time is over).
        {"Stage_21",
         21,
         {{6, 2},
          {14, 2},
          {18, 2},
          {24, 2},
          {30, 4},
          {33, 10.5f},
          {44, 10.5f},
          {36, 10.5f},
          {32, 7},
          {33, 2},
          {40, 2},
          {50, 2},
          {56, 2},
          {64, 2},
          {74, 1.8f}}},
        // Up the tower in the lanes beside its three monsters, each halted while the flight is in
        // its zone, and along the gallery at the top.
        {"Stage_22",
         22,
         {{6, 3},
          {12, 4},
          {15.5f, 5},
          {15.5f, 9.5f},
          {18.5f, 11},
          {18.5f, 15},
          {15.5f, 17},
          {15.5f, 22},
          {18, 26},
          {26, 26.5f},
          {36, 26.5f},
          {44, 25.8f}}},
        // Through the spawner, over its lion's monster, up the first shaft off its pad, down into
        // the pit through the key, through the risen gate, low under the halted monster, down the
        // second shaft and over the last train.
        {"Stage_23", 23, {{6, 3},      {11, 2.5f},  {16, 5},    {22, 3},    {26.5f, 1},
                          {26.5f, 10}, {26.5f, 17}, {29, 20},   {35, 20},   {40, 15.5f},
                          {44, 19.5f}, {50, 19.5f}, {54, 19},   {62, 19},   {67, 19.5f},
                          {72, 18},    {72, 2.5f},  {80, 2.5f}, {90, 2.5f}, {96, 1.8f}}},
        // Under the balloon, off the pad through the gate, weaving the needles, behind the lion,
        // into the monster's niche to wait three seconds, through the key and the gate, along
        // the lane over the spinning stars, and over the dragon.
        {"Stage_24",
         24,
         {{6, 1.6f},  {10, 1.6f},  {14, 1.2f},  {17, 0.9f}, {22, 1.3f}, {24, 1.3f},    {29, 2.5f},
          {32, 4.5f}, {36, 5.8f},  {40, 3.6f},  {44, 5.8f}, {48, 4.5f}, {51, 1.5f},    {54, 1.4f},
          {59, 1.4f}, {64, 1.4f},  {68, 1.4f},  {74, 1.3f}, {78, 1.3f}, {81, 3.6f, 3}, {84, 1.3f},
          {89, 1.3f}, {94, 2},     {99, 2},     {103, 2},   {108, 4},   {112, 5.2f},   {122, 5.2f},
          {126, 3},   {129, 2.7f}, {134, 2.7f}, {140, 2},   {144, 1.8f}}},
        // Off the pad through the gate, weaving the alley's eleven needles, high over the spikes.
        {"Trophy_1", 1, {{5, 1},     {6, 0.9f},  {12, 1.3f}, {14, 1.3f}, {19, 2.5f}, {22, 4.5f},
                         {26, 5.8f}, {30, 3.6f}, {34, 5.8f}, {38, 3.6f}, {42, 5.8f}, {46, 3.6f},
                         {50, 5.8f}, {54, 3.6f}, {58, 5.8f}, {62, 3.6f}, {66, 5.8f}, {70, 4.5f},
                         {74, 4},    {80, 3.5f}, {86, 1.8f}}},
        // Under the hanger's balloon, up the shaft past its shielded balloons, into the side of
        // the balloon over the plug, a second's wait for its weight to break the rocks, and down
        // through the gap (without the weight the rocks hold the flight).
        {"Trophy_2",
         2,
         {{5, 1.6f},
          {9, 1.6f},
          {13, 3},
          {17.5f, 5},
          {17.5f, 12},
          {18, 16},
          {24, 17},
          {34, 17.5f},
          {38, 18.4f},
          {43, 18.4f},
          {38, 17, 1},
          {41.6f, 15.5f},
          {41.6f, 10},
          {46, 4},
          {52, 2},
          {56, 1.8f}}},
        // Over the hall's train, down the first entry shaft to wait a second, behind the first
        // train and up, down the second entry shaft to wait two, behind the second train and up
        // (other waits meet a train in its tunnel).
        {"Trophy_3",
         3,
         {{6, 4.5f},  {14, 5},          {20, 9.5f}, {27, 10},      {32.5f, 6}, {32.5f, 4.5f, 1},
          {34, 1.5f}, {42, 1.5f},       {50, 1.5f}, {55.5f, 1.5f}, {55.5f, 6}, {59, 10},
          {62.5f, 6}, {62.5f, 4.5f, 2}, {64, 1.5f}, {72, 1.5f},    {80, 1.5f}, {85.5f, 1.5f},
          {85.5f, 6}, {89, 10},         {94, 8},    {100, 1.8f}}},
        // Over the dragon under its hanger, low through the monster's tunnel past its niche, over
        // the passage wall into the corridor, into the side of the balloon over the slot (its
        // weight kills the passage's dragon), back, down and through the passage.
        {"Trophy_4",
         4,
         {{5, 2},        {8, 2.7f},  {16, 2.7f}, {19, 1.3f}, {26, 1.3f},  {29, 1.3f},  {32, 3.6f},
          {35, 1.3f},    {42, 1.3f}, {46, 4},    {50, 10},   {60, 10.5f}, {67, 11.6f}, {71, 11.6f},
          {64, 10.5f},   {57, 10},   {57, 1.4f}, {64, 1.4f}, {70, 1.4f},  {78, 1.4f},  {84, 1.4f},
          {87.5f, 1.4f}, {87.5f, 6}, {91, 10},   {98, 10},   {102, 1.8f}}},
        // Through the spawner, over the monster its lion starts, up the tower in the lanes beside
        // its halted monsters, down into the pit through the key and through the risen gate.
        {"Trophy_5",
         5,
         {{4, 3},
          {7, 2.5f},
          {10, 5},
          {12.5f, 5.5f},
          {15.2f, 5},
          {15.2f, 9.5f},
          {18, 11},
          {18, 15},
          {15.2f, 17},
          {15.2f, 22},
          {18, 25.5f},
          {26, 26},
          {36, 21},
          {40, 25.5f},
          {46, 26},
          {52, 25.8f},
          {56, 25.8f}}},
        // Under the chained lion's balloon, off the pad through the gate, weaving the needles,
        // behind the lion, down the train's entry shaft to wait a second, behind the train and
        // up, along the spinning lane, over the dragon, past the shielded balloon and through
        // the key and the gate.
        {"Trophy_6",
         6,
         {{4, 2.5f},      {7, 2.6f},   {10, 2.5f},       {14, 1.2f},  {17, 0.9f},  {22, 1.3f},
          {24, 1.3f},     {29, 2.5f},  {32, 4.5f},       {36, 5.8f},  {40, 3.6f},  {44, 5.8f},
          {48, 4.5f},     {51, 1.5f},  {54, 1.4f},       {59, 1.4f},  {64, 1.4f},  {68, 4},
          {72, 9.5f},     {78.5f, 6},  {78.5f, 4.5f, 1}, {80, 1.5f},  {88, 1.5f},  {96, 1.5f},
          {101.5f, 1.5f}, {101.5f, 6}, {105, 10},        {110, 5.2f}, {124, 5.2f}, {128, 3},
          {131, 2.7f},    {136, 2.7f}, {140, 2},         {144, 2},    {150, 2},    {154, 1.8f}}},
        // Under the low balloon (the propeller pops it), into the iron balloon's side, over the
        // shielded one and under the shielded iron one's weight.
        {"Gallery_Balloons",
         31,
         {{9, 1.7f},
          {13, 4},
          {15.8f, 7.4f},
          {19, 7.6f},
          {22, 5},
          {25, 4.8f},
          {29, 3.5f},
          {33, 3.2f},
          {38, 1.8f}}},
        // Through the gate's key, under its rising bars, over the pit where the lion set the
        // waiting monster spinning, and under the spinning one, which halts while the character
        // is in its zone.
        {"Gallery_Rotation",
         35,
         {{6, 3.5f}, {10, 5.5f}, {17.5f, 6}, {23, 4.5f}, {27, 4}, {31, 4}, {38, 1.8f}}},
        // Over the walking lion's pen and the head-on pair, through the chained lion's balloon
        // (the propeller pops it and the lion drops free), through the spawner's trigger (its
        // lion falls in behind) and down to the goal.
        {"Gallery_Lions",
         32,
         {{6, 3.5f},
          {12, 3.5f},
          {18, 3.5f},
          {23, 3.2f},
          {25, 2.7f},
          {28.5f, 2.7f},
          {31, 4},
          {34, 3.5f},
          {38, 1.8f}}},
        // Over the floor needle and spike and under their ceiling twins, over the dragon, the
        // wall monster pacing between its wall and the iron block, down to the goal.
        {"Gallery_Hazards", 37, {{8, 4.5f}, {20, 4.5f}, {32, 4.5f}, {38, 1.8f}}},
        // Over the low train, into the side of the iron balloon above the second train (its
        // weight drops on the track), then through the last pad into the goal.
        {"Gallery_Trains",
         33,
         {{6, 4},
          {12, 4.5f},
          {18, 5.4f},
          {24.8f, 5.4f},
          {28, 5.6f},
          {31, 3.5f},
          {33, 2.2f},
          {38, 1.8f}}},
        // Through the right pad along the floor, the diagonal one over the ledge, the downward
        // one and the last one into the goal, under the balloon its pad leans.
        {"Gallery_Pads",
         34,
         {{7, 1.2f}, {14, 1.5f}, {18, 6.5f}, {24, 7}, {27.5f, 3.2f}, {29.5f, 2.2f}, {38, 1.8f}}},
        // Through the first wooden gate, into the iron balloon's side so that its weight drops
        // onto the rock pile, and through the second gate low down.
        {"Gallery_Breakables",
         36,
         {{6, 1.3f},
          {10, 1.5f},
          {12, 1.9f},
          {13, 4},
          {15.8f, 7.4f},
          {19, 7.6f},
          {22, 5},
          {26, 2},
          {29, 1.3f},
          {32, 1.5f},
          {38, 1.8f}}},
        // One of every kind: through the gate's key and under its bars, over the popped balloon,
        // the lion's pen, the train and its pad, the rock, the wood, the needle, the spike and the
        // dragon, under the iron balloons and the spinning monster, over the shielded balloon and
        // the chained lion, through the spawner's trigger, over the wall monster and the iron
        // block, and through the last pad into the goal.
        {"Gallery_All",
         38,
         {{6, 3.5f},
          {10, 5.5f},
          {16, 4.5f},
          {30, 4.5f},
          {44, 4.5f},
          {55, 4},
          {62, 4.5f},
          {72, 4.5f},
          {78, 4},
          {81, 3.5f},
          {88, 4.5f},
          {95, 2.2f},
          {100, 1.8f}}},
    };
    return all;
}

// Test names and messages show the stage, not the struct's bytes.
void PrintTo(const Flight& flight, std::ostream* out) {
    *out << flight.scene;
}

std::filesystem::path runsDir() {
    return support::Harness::assetsDir().parent_path() / "tests" / "runs";
}
std::filesystem::path runFile(const Flight& flight) {
    return runsDir() / (std::string(flight.scene) + ".input");
}
std::filesystem::path outcomeFile(const Flight& flight) {
    return runsDir() / (std::string(flight.scene) + ".outcome.json");
}

// Where a flight ends, as recorded beside its input: the frame the goal is reached on, the stars,
// the remaining time and the state hash of that frame.
struct Outcome {
    std::int64_t goalFrame = 0;
    int stars = 0;
    float remainingTime = 0.0f;
    std::string stateHash;
};

// The same float always gives the same text: the shortest decimal that reads back as its double.
std::string timeText(float seconds) {
    return nlohmann::json(double(seconds)).dump();
}

nlohmann::json toJson(const Outcome& outcome) {
    return {{"goalFrame", outcome.goalFrame},
            {"stars", outcome.stars},
            {"remainingTime", double(outcome.remainingTime)},
            {"stateHash", outcome.stateHash}};
}

// Replays the script on the flight's stage until the goal, 30 frames on, and checks the save
// record and the log on the way; `outcome` is taken on the frame the goal is reached.
void replay(const Flight& flight, platform::InputScript& script, Outcome& outcome) {
    support::Harness harness;
    ASSERT_TRUE(harness.loadScene(flight.scene)) << harness.lastError();
    auto* goal = harness.findComponent<Clear>();
    auto* start = harness.findComponent<StartLine>();
    ASSERT_TRUE(goal && start);

    bool started = false;
    for (int frame = 0; frame < 120 * 30 && !goal->GameClear; ++frame) {
        harness.step(1, script);
        started = started || start->GameStart;
        ASSERT_FALSE(started && !goal->GameClear && goal->MovePossible == 0)
            << "the character died or ran out of time at frame "
            << harness.engine().time().frameCount();
    }
    ASSERT_TRUE(goal->GameClear) << "the goal was not reached";
    EXPECT_FALSE(start->GameStart);
    outcome.goalFrame = harness.engine().time().frameCount();
    outcome.stars = goal->lastStars();
    outcome.remainingTime = start->Timer;
    outcome.stateHash = harness.stateHash();
    harness.step(30, script);

    DataManager* data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    const std::size_t i = std::size_t(flight.stageNumber - 1);
    const bool trophy = std::string(flight.scene).rfind("Trophy_", 0) == 0;
    const DataSetting& record = data->dataSetting;
    EXPECT_EQ((trophy ? record.TrophyStageStarCount : record.stageStarCount)[i], outcome.stars);
    EXPECT_EQ((trophy ? record.TrophyStageBestTime : record.stageBestTime)[i],
              outcome.remainingTime);
    EXPECT_EQ(harness.warningCount() + harness.errorCount(), 0) << harness.logText();
}

class StageFlight : public testing::TestWithParam<Flight> {};

// Each shipped stage can be flown from the start to the goal, and its committed scripted flight
// lands exactly where it was recorded: a change to the physics, the character's control or the
// stage moves the goal frame, the time or at least the hash, and fails here until the flights
// are recorded again (tests/runs/README.md).
TEST_P(StageFlight, ScriptedFlightReachesTheGoal) {
    const Flight& flight = GetParam();
    std::string error;
    auto script = platform::InputScript::load(runFile(flight), error);
    ASSERT_TRUE(script) << error;
    std::ifstream in(outcomeFile(flight));
    ASSERT_TRUE(in) << "no recorded outcome " << outcomeFile(flight);
    const nlohmann::json expected = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(expected.is_object()) << outcomeFile(flight) << " is not a JSON object";

    Outcome outcome;
    ASSERT_NO_FATAL_FAILURE(replay(flight, *script, outcome));
    EXPECT_GE(outcome.stars, 1);
    EXPECT_GT(outcome.remainingTime, 0.0f);
    const nlohmann::json actual = toJson(outcome);
    SCOPED_TRACE("the flight no longer ends as recorded in " + outcomeFile(flight).string() +
                 "; if the change is meant, record the flights again (tests/runs/README.md)");
    EXPECT_EQ(actual["goalFrame"], expected.value("goalFrame", nlohmann::json()));
    EXPECT_EQ(actual["stars"], expected.value("stars", nlohmann::json()));
    EXPECT_EQ(timeText(outcome.remainingTime),
              expected.value("remainingTime", nlohmann::json()).dump());
    EXPECT_EQ(actual["stateHash"], expected.value("stateHash", nlohmann::json()));
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageFlight, testing::ValuesIn(flights()),
                         [](const testing::TestParamInfo<Flight>& info) {
                             return std::string(info.param.scene);
                         });

// While a stage's route is being found, SKYROTOR_TRY_WAYPOINTS="x,y x,y,hold ..." flies the one
// recorded stage through these waypoints instead of its listed ones; copy the list that reaches
// the goal into flights().
std::vector<support::Autopilot::Waypoint> triedWaypoints(const Flight& flight) {
    const char* tried = std::getenv("SKYROTOR_TRY_WAYPOINTS");
    if (!tried) return flight.waypoints;
    std::vector<support::Autopilot::Waypoint> points;
    std::istringstream in(tried);
    std::string word;
    while (in >> word) {
        support::Autopilot::Waypoint w;
        char comma = 0, comma2 = 0;
        std::istringstream one(word);
        if (!(one >> w.x >> comma >> w.y) || comma != ',') break;
        if (one >> comma2 >> w.hold && comma2 != ',') break;
        points.push_back(w);
    }
    return points.empty() ? flight.waypoints : points;
}

// Not a check: with SKYROTOR_RECORD_FLIGHTS set, flies every stage by autopilot, rewrites
// tests/runs/<Stage>.input, replays it and writes where it ends to <Stage>.outcome.json, for
// when a stage's layout, the character's tuning or the physics changes on purpose. Set to a
// scene's name, it records that scene's flight alone.
TEST(StageFlightRecorder, RecordsFlightsWhenAsked) {
    const char* asked = std::getenv("SKYROTOR_RECORD_FLIGHTS");
    if (!asked) GTEST_SKIP() << "set SKYROTOR_RECORD_FLIGHTS";
    const bool onlyOne = std::any_of(flights().begin(), flights().end(), [&](const Flight& f) {
        return std::string(f.scene) == asked;
    });
    for (const Flight& flight : flights()) {
        if (onlyOne && std::string(flight.scene) != asked) continue;
        std::string text;
        {
            support::Harness harness;
            ASSERT_TRUE(harness.loadScene(flight.scene)) << harness.lastError();
            support::Autopilot pilot(harness, onlyOne ? triedWaypoints(flight) : flight.waypoints);
            support::Autopilot::Result result = pilot.fly(110 * 30);
            EXPECT_TRUE(result.reachedGoal) << flight.scene << ": " << result.failure;
            if (!result.reachedGoal) continue;
            text = "# " + std::string(flight.scene) + ": autopilot flight, goal at frame " +
                   std::to_string(result.frames) + "\n" + pilot.recording().toText();
        }
        std::filesystem::create_directories(runsDir());
        std::ofstream(runFile(flight)) << text;

        // The outcome comes from the saved file, played the way the check plays it.
        std::string error;
        auto script = platform::InputScript::load(runFile(flight), error);
        ASSERT_TRUE(script) << error;
        Outcome outcome;
        ASSERT_NO_FATAL_FAILURE(replay(flight, *script, outcome)) << flight.scene;
        std::ofstream(outcomeFile(flight)) << toJson(outcome).dump(2) << "\n";
        std::cout << flight.scene << ": goal at frame " << outcome.goalFrame << ", "
                  << outcome.stars << " stars, " << timeText(outcome.remainingTime)
                  << " s left, state " << outcome.stateHash << "\n";
    }
}

}  // namespace

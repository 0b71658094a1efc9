#pragma once
#include <string>
#include <vector>

#include "Contender.h"

// One line per contender: MB/s, the share of its bound it reached, peak
// memory, processor time of its best run, and whether its files were right.
void PrintTable(const std::string& title, const std::vector<Contender>& contenders,
                size_t packageBytes);

#pragma once
// How far several Markov chains of one quantity can be trusted: the potential
// scale reduction R-hat of the chains split in halves (near 1 when they agree)
// and the effective sample size, with autocorrelations summed over Geyer's
// initial positive sequence across the chains.
#include <vector>

// Each chain a series of the same length, at least 4 values. A quantity that
// is constant within every chain counts as converged: R-hat 1.
double SplitRhat(const std::vector<std::vector<double>>& chains);
// At most the number of values in all; the number of values when constant.
double EffectiveSampleSize(const std::vector<std::vector<double>>& chains);

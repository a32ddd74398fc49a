#pragma once
// Work shared among threads: the analyses' pairs, alternatives and chains.
#include <functional>

// The threads `asked` stands for: itself when above 0, else one per core.
int ThreadCount(int asked);

// Runs body(i) for every i in [0, count), each once, on up to ThreadCount(threads)
// threads, and returns when all are done. An exception a body throws is
// thrown again here once the others have ended (the first one, when several do).
void ParallelFor(int count, int threads, const std::function<void(int)>& body);

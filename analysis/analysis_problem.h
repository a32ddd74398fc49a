#pragma once
// What the analyses of a model need from the problem, taken once on the
// caller's thread: the criteria in use with the current model, the reference
// ranking as entries and the statements between neighbours, and every
// alternative in use, each written as coefficients of the utility increments.
// The analyses read only this snapshot, so they may run on any thread and
// never report through the port.
#include <string>
#include <vector>

#include "solver/fitted_model.h"

class Problem;

struct AnalysisCriterion {
  std::string name;
  int firstIncrement = 0;        // column of its first increment
  int increments = 0;            // breakpoints - 1
  std::vector<double> current;   // the current model's increments
  double Weight() const;         // its utility at the best value
};

// An alternative as the LP sees it: its global utility is coef · increments.
struct AnalysisAlternative {
  std::string name;
  int alternative = 0;           // position in the problem; negative for the ideal and anti-ideal
  std::vector<double> coef;      // one per increment, each in [0, 1]
  float utility = 0;             // under the current model, as the final ranking shows it
};

enum class Relation { Preferred, Indifferent };

// The relation the reference ranking states between entry `upper` and the next one.
struct AnalysisStatement {
  int upper = 0;
  Relation relation = Relation::Preferred;
  double rhs = 0;          // the utility difference asked for: the threshold, an intensity, or 0
  bool exact = false;      // a preference asked with its intensity exactly (no surplus)
  bool droppable = true;   // the extreme entries' statements are the options', not the user's
};

struct AnalysisProblem {
  std::vector<AnalysisCriterion> criteria;
  int increments = 0;
  std::vector<AnalysisAlternative> entries;      // the reference ranking from the most preferred
  std::vector<int> entryClass;                   // per entry, its class counted from 0
  std::vector<AnalysisStatement> statements;     // entries.size() - 1 of them
  std::vector<AnalysisAlternative> alternatives; // every alternative in use, in problem order
  bool concave = false;
  double threshold = 0;                          // the preference threshold of the model's LP
  bool ideal = false;                            // the ideal entry heads the ranking, as in the model's LP
  bool antiIdeal = false;                        // the anti-ideal entry ends it

  // Global utility of coefficients coef under the increments x.
  static double Utility(const std::vector<double>& coef, const std::vector<double>& x);
};

// Takes the snapshot of the LP model was fitted with over problem, whose
// criteria in use hold model (AdoptModel, StoreModel;
// Problem::BringCriteriaInUseForward is called): its threshold, concavity,
// intensities and the extreme entries its LP held. The ranking's entries that
// stand for no alternative in use are left out, as a solve would clean them.
// 1, or 0 when fewer than two entries or no criterion in use remain.
int TakeAnalysisProblem(Problem& problem, const FittedModel& model, AnalysisProblem& out);

// Puts the increments x (in the snapshot's layout) into the criteria in use
// of problem as the current model and scores the ranking with it. The
// criteria must be those the snapshot was taken from. 1, or 0 (and nothing
// changed) when x holds fewer increments than the snapshot.
int AdoptModel(Problem& problem, const AnalysisProblem& snapshot, const std::vector<double>& x);

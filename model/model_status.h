#pragma once
// How the model on hand came about, as the document keeps it and the function
// workspace reads it. The numbers are the documented ones.
enum class ModelStatus : int {
  None = 0,              // no model yet
  UserThreshold = 1,     // solved with the threshold the user chose
  DefaultThreshold = 2,  // solved with the default threshold, or searching its own
  Intensities = 3,       // solved from the preference intensities
  Loaded = 4,            // loaded from a function file, not computed
};

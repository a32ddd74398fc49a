#include "model/problem.h"

#include <new>

void MAIN::Destroy() {
  Alt.clear();
  Crit.clear();
  IDEAL.clear();
  KOROrd.Destroy();
  Problem.KillProblem();
  AlNumber = CrNumber = Blank = 0;
  FuncOK = 0;
}

void MAIN::ClearProblem() {
  if (CrNumber == 0 && AlNumber == 0) return;
  if (AskOnly("Delete all data from memory?")) Destroy();
}

int MAIN::Produce(int crits, int alts) {
  Crit.clear();
  Alt.clear();
  try {
    std::vector<CRIT> criteria(static_cast<size_t>(crits));
    std::vector<ALT> alternatives(static_cast<size_t>(alts) + static_cast<size_t>(Blank));
    for (int i = 0; i < alts; ++i) alternatives[i].ProduceAnym(crits);
    Crit = std::move(criteria);
    Alt = std::move(alternatives);
  } catch (const std::bad_alloc&) {
    Crit.clear();
    Alt.clear();
    CrNumber = AlNumber = 0;
    return 0;
  }
  CrNumber = crits;
  AlNumber = alts;
  return 1;
}

int MAIN::AppendCrit(const std::string& name) {
  if (!Crit.empty()) {
    std::vector<CRIT> grown;
    try {
      grown = std::vector<CRIT>(static_cast<size_t>(CrNumber) + 1);
    } catch (const std::bad_alloc&) {
      ErroR("Not enough memory!");
      return 0;
    }
    // Member-by-member copy: the decimals go back to their default.
    for (int j = 0; j < CrNumber; ++j) grown[j] = Crit[j];
    Crit = std::move(grown);
    ++CrNumber;
    Crit[CrNumber - 1].DefCrit(name);
  } else if (CrNumber == 0) {
    Crit = std::vector<CRIT>(1);
    Crit[0].DefCrit(name);
    CrNumber = 1;
  }
  int ok = 1;
  for (int i = 0; i < AlNumber; ++i) ok = Alt[i].AddCrits(1) && ok;
  return ok;
}

int MAIN::AppendAlt(const std::string& name) {
  if (!AppendBlank()) return 0;
  return Alt[AlNumber - 1].SetName(name);
}

int MAIN::AppendBlank() {
  if (Blank == 0 && !Realoc()) return 0;
  if (!Alt[AlNumber].ProduceAnym(CrNumber)) return 0;
  // A slot freed by a deletion holds an alternative that was taken out of use.
  Alt[AlNumber].IsUsed = 1;
  --Blank;
  ++AlNumber;
  return 1;
}

int MAIN::Realoc() {
  std::vector<ALT> grown;
  try {
    grown = std::vector<ALT>(static_cast<size_t>(AlNumber) + kAltGrowth);
    for (int i = 0; i < AlNumber; ++i) grown[i] = Alt[i];
  } catch (const std::bad_alloc&) {
    return 0;
  }
  Alt = std::move(grown);
  Blank = kAltGrowth;
  return 1;
}

int MAIN::DelAltNr(int k) {
  if (k >= 0 && k < AlNumber && !Alt.empty()) ForgetInRanking(k);
  if (k >= 0 && k < AlNumber && !Alt.empty() && AlNumber != 1) {
    for (int i = k; i <= AlNumber - 2; ++i) {
      Alt[i].Destroy();
      Alt[i] = Alt[i + 1];
    }
    Alt[AlNumber - 1].Destroy();
    ++Blank;
    --AlNumber;
  } else if (k == 0 && AlNumber == 1) {
    Alt[0].Destroy();
    AlNumber = 0;
    ++Blank;
  }
  FuncOK = 0;
  return 1;
}

void MAIN::ForgetInRanking(int k) {
  // The ranking holds alternatives by number: the deleted one leaves it, and
  // the later ones move down with their alternatives.
  for (int e = KOROrd.AltNumber - 1; e >= 0; --e)
    if (KOROrd.RealIndex[e] == k) KOROrd.DeleteAlt(e);
  for (int e = 0; e < KOROrd.AltNumber; ++e)
    if (KOROrd.RealIndex[e] > k) --KOROrd.RealIndex[e];
}

int MAIN::DelCritNr(int j) {
  if (Crit.empty()) return 1;
  if (j < 0 || j >= CrNumber) return 1;
  std::vector<CRIT> reduced;
  try {
    reduced = std::vector<CRIT>(static_cast<size_t>(CrNumber) - 1);
  } catch (const std::bad_alloc&) {
    ErroR("Can't delete!");
    return 0;
  }
  for (int from = 0, to = 0; from < CrNumber; ++from)
    if (from != j) reduced[to++] = Crit[from];
  Crit = std::move(reduced);
  for (int i = 0; i < AlNumber; ++i) Alt[i].DelCritNr(j);
  --CrNumber;
  // The criteria in use stand first: one of them gone leaves one fewer, so that
  // a utility never reads past the evaluations left.
  if (j < UCrNumber) --UCrNumber;
  return 1;
}

int MAIN::SetMinMax() {
  if (Crit.empty() || Alt.empty() || AlNumber <= 0) return 0;
  for (int j = 0; j < CrNumber; ++j) {
    float top = Alt[0][j];
    float bottom = top;
    for (int i = 1; i < AlNumber; ++i) {
      const float v = Alt[i][j];
      if (v > top) top = v;
      if (v < bottom) bottom = v;
    }
    Crit[j].SetMaxVal(top);
    Crit[j].SetMinVal(bottom);
  }
  return 1;
}

int MAIN::MakeAlfa() {
  if (CrNumber == 0) return 0;
  for (int j = 0; j < CrNumber; ++j) Crit[j].ProduceAlfa();
  return 1;
}

int MAIN::CritForUse() {
  SetMinMax();
  int n = 0;
  for (int j = 0; j < CrNumber; ++j) {
    if (Crit[j].Active && Crit[j].MaxValue == Crit[j].MinValue) Crit[j].Active = 0;
    if (Crit[j].Active) ++n;
  }
  if (n == CrNumber) return CrNumber;
  for (int a = NotActiveInCore(n); a != -1; a = NotActiveInCore(n)) ExchangePlaces(a, ActiveOutOfCore(n));
  return n;
}

void MAIN::ExchangePlaces(int a, int b) {
  if (a < 0 || b < 0 || a >= CrNumber || b >= CrNumber || a == b) return;
  Crit[a].ExchangeWith(Crit[b]);
  for (int i = 0; i < AlNumber; ++i)
    if (a < static_cast<int>(Alt[i].Value.size()) && b < static_cast<int>(Alt[i].Value.size()))
      std::swap(Alt[i].Value[a], Alt[i].Value[b]);
}

int MAIN::NotActiveInCore(int n) {
  for (int j = 0; j < n && j < CrNumber; ++j)
    if (!Crit[j].Active) return j;
  return -1;
}

int MAIN::ActiveOutOfCore(int n) {
  for (int j = n; j < CrNumber; ++j)
    if (Crit[j].Active) return j;
  return 0;
}

int MAIN::SetActiveAlts() {
  if (Alt.empty() || Crit.empty()) return 0;
  int used = 0;
  for (int i = 0; i < AlNumber; ++i) {
    ALT& alt = Alt[i];
    int ok = alt.CritNumber == CrNumber && static_cast<int>(alt.Value.size()) == CrNumber;
    for (int j = 0; ok && j < CrNumber; ++j)
      if (Crit[j].Active && !Crit[j].AllowValue(alt.Value[j])) ok = 0;
    alt.IsUsed = ok;
    used += ok;
  }
  return used;
}

int MAIN::DeleteNotUsed() {
  for (int k = 0; k < KOROrd.AltNumber; ++k) {
    const int alt = KOROrd.RealIndex[k];
    if (alt >= AlNumber || (alt >= 0 && !Alt[alt].IsUsed)) {
      KOROrd.DeleteAlt(k);
      return 1;
    }
  }
  return 0;
}

int MAIN::NonZeroUTCrits() {
  int count = 0;
  for (int j = 0; j < UCrNumber && j < CrNumber; ++j) {
    CRIT& c = Crit[j];
    if (c.UTValue.VarNumber > 0 && c.UTValue[c.Breaks - 1] != 0.0f) ++count;
  }
  return count;
}

int MAIN::IniIDEAL() {
  IDEAL.clear();
  if (!IDE && !ANTI) return 1;
  try {
    IDEAL = std::vector<ALT>(2);
    IDEAL[0].ProduceAnym(UCrNumber);
    IDEAL[1].ProduceAnym(UCrNumber);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  for (int i = 0; i < UCrNumber; ++i) {
    const CRIT& c = Crit[i];
    const float top = c.ScaleTop();
    const float bottom = c.ScaleBottom();
    const bool cost = c.CrKind == 0;
    IDEAL[0][i] = cost ? bottom : top;
    IDEAL[1][i] = cost ? top : bottom;
  }
  KOROrd.AppendIDEAL(IDE, ANTI);
  return 1;
}

void MAIN::EndIDEAL() {
  IDEAL.clear();
  KOROrd.DeleteIDEAL();
  AltInUse -= IDE + ANTI;
}

void MAIN::AdoptContents(MAIN& other) {
  Destroy();
  Alt.swap(other.Alt);
  Crit.swap(other.Crit);
  std::swap(Blank, other.Blank);
  std::swap(CrNumber, other.CrNumber);
  std::swap(AlNumber, other.AlNumber);
}

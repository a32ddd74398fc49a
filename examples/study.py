#!/usr/bin/env python3
"""A study of the flat example with the korplus module: read the problem and
its reference ranking, fit a utility model, see how firm it is, plot how often
each flat takes each rank over the models compatible with it, and write it all
as XMCDA.

    PYTHONPATH=build/python python3 examples/study.py [OUTPUT_FOLDER]

Without matplotlib the plot is left out; the other results are printed and
written all the same (flat-study.xml, flat-acceptability.png).
"""
import pathlib
import sys

import korplus

examples = pathlib.Path(__file__).resolve().parent
output = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
output.mkdir(parents=True, exist_ok=True)

# The problem and the flats the decision maker knows, best first.
problem = korplus.read(examples / "flat.kor")
korplus.read_ranking(problem, examples / "flat.r01")
print(f"{problem}: {' > '.join(' = '.join(group) for group in problem.ranking)}")

# A model that reproduces the ranking as closely as possible.
model = korplus.solve(problem)
print(f"Kendall {model.kendall}, sum of errors {model.error}, threshold {model.threshold}")
for name, breakpoints, utilities in zip(model.criteria, model.breakpoints, model.utilities):
    print(f"  {name:<12} weight {utilities.max():.3f}  at {[round(float(b), 1) for b in breakpoints]}")
print("Final ranking:")
for name, utility, rank in model.ranking:
    print(f"  {rank:2}. {utility:.3f}  {name}")

# How firm it is over the models compatible with it: here those whose sum of
# errors lies within 0.05 of the best (0.001 by default).
explanation = korplus.explain(problem, model, samples=5000, seed=1, margin=0.05)
print("Consistent:", explanation.consistency["consistent"], " broken pairs:", len(explanation.disagreements))
for ranks in explanation.extreme_ranks:
    print(f"  {ranks['alternative']:<20} ranks {ranks['best']} to {ranks['worst']}")

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("matplotlib is not installed: no plot of the rank acceptability")
else:
    shares = explanation.rank_acceptability
    figure, axes = plt.subplots(figsize=(8, 5))
    image = axes.imshow(shares, cmap="Blues", vmin=0, vmax=1)
    axes.set_xticks(range(shares.shape[1]), [str(rank + 1) for rank in range(shares.shape[1])])
    axes.set_yticks(range(shares.shape[0]), explanation.alternatives)
    axes.set_xlabel("rank")
    axes.set_title(f"Rank acceptability over {explanation.samples} compatible models")
    figure.colorbar(image, ax=axes, label="share of the models")
    figure.tight_layout()
    figure.savefig(output / "flat-acceptability.png", dpi=120)
    print("Plot:", output / "flat-acceptability.png")

# The problem, the ranking, the model and its final ranking for other tools.
korplus.write(problem, output / "flat-study.xml", model)
print("XMCDA:", output / "flat-study.xml")

"""Explanations through the module against korplus-cli's explain --json of the
same model, ranking, seed and options."""
import numpy as np
import pytest

import korplus
from conftest import EXAMPLES, cli_json

FLAT_KOR = EXAMPLES / "flat.kor"
FLAT_RANKING = EXAMPLES / "flat.r01"
# A ranking no model reaches the acceptance bound on.
REFUSED = ["Old Town loft", "Garden flat", "Riverside studio", "Harbour flat", "Suburb house", "Campus room",
           "Station apartment", "Park view flat", "Market square flat", "Hillside flat"]


def solved_flat(**options):
    problem = korplus.read(FLAT_KOR)
    korplus.read_ranking(problem, FLAT_RANKING)
    return problem, korplus.solve(problem, **options)


def flat_with_function():
    problem = korplus.read(FLAT_KOR)
    return problem, korplus.read_function(problem, EXAMPLES / "flat.f01")


def refused_flat():
    problem = korplus.read(FLAT_KOR)
    problem.ranking = REFUSED
    return problem, None


def flat_xml():
    return korplus.read(EXAMPLES / "flat.xml"), None


# How the module is given a model, its explain options, and the command line of the same.
CASES = [
    pytest.param(solved_flat, dict(seed=7, samples=2000),
                 [FLAT_KOR, "--ranking", FLAT_RANKING, "--yes", "--seed", "7", "--samples", "2000"], id="solved"),
    pytest.param(lambda: solved_flat(threshold=0.1), dict(samples=500, only=["weights", "ranks", "acceptability"]),
                 [FLAT_KOR, "--ranking", FLAT_RANKING, "--yes", "--threshold", "0.1", "--samples", "500",
                  "--only", "weights,ranks,acceptability"], id="given-threshold"),
    pytest.param(flat_with_function, dict(seed=3, samples=1000),
                 [FLAT_KOR, "--function", EXAMPLES / "flat.f01", "--seed", "3", "--samples", "1000"], id="function"),
    pytest.param(flat_xml, dict(samples=1000), [EXAMPLES / "flat.xml", "--samples", "1000"], id="xmcda-model"),
    pytest.param(refused_flat, dict(samples=300, only="disagreements,resolutions,representative"),
                 [FLAT_KOR, "--order", " > ".join(REFUSED), "--samples", "300",
                  "--only", "disagreements,resolutions,representative"], id="refused"),
    pytest.param(flat_with_function, dict(seed=5, samples=800, only=["weights"], suggest=3),
                 [FLAT_KOR, "--function", EXAMPLES / "flat.f01", "--seed", "5", "--samples", "800", "--only", "weights",
                  "--suggest", "3"], id="suggest"),
    pytest.param(refused_flat, dict(only=["resolutions"], discrimination=0.05),
                 [FLAT_KOR, "--order", " > ".join(REFUSED), "--only", "resolutions", "--discrimination", "0.05"],
                 id="inconsistent"),
]


@pytest.mark.parametrize("make, options, arguments", CASES)
def test_an_explanation_is_the_cli_json_key_for_key(make, options, arguments):
    problem, model = make()
    explanation = korplus.explain(problem, model, **options)
    assert explanation.to_dict() == cli_json("explain", *arguments)


def test_an_inconsistent_ranking_has_its_resolutions():
    problem, _ = refused_flat()
    explanation = korplus.explain(problem, only=["resolutions"], discrimination=0.05)
    assert explanation.consistency["consistent"] is False
    assert len(explanation.resolutions) == 5 and explanation.resolutions_proven
    assert explanation.disagreements is None and explanation.rank_acceptability is None


def test_the_sampled_tables_are_n_by_n_arrays_of_the_report():
    problem, model = solved_flat()
    explanation = korplus.explain(problem, model, samples=1000, only=["acceptability"])
    report = explanation.to_dict()
    n = len(explanation.alternatives)
    assert n == len(report["rank_acceptability"]) == 10
    acceptability, winning = explanation.rank_acceptability, explanation.pairwise_winning
    assert acceptability.shape == winning.shape == (n, n)
    for row, entry in zip(acceptability, report["rank_acceptability"]):
        first, shares = entry["first_rank"] - 1, entry["shares"]
        assert row[first:first + len(shares)].tolist() == shares
        assert not row[:first].any() and not row[first + len(shares):].any()
    names = explanation.alternatives
    for entry in report["pairwise_winning"]:
        assert winning[names.index(entry["first"]), names.index(entry["second"])] == entry["share"]
    np.testing.assert_allclose(acceptability.sum(axis=0), 1.0, atol=1e-5)
    np.testing.assert_allclose(winning + winning.T + np.eye(n), 1.0, atol=1e-5)


def test_the_same_seed_gives_the_same_sample_and_another_seed_another():
    problem, model = solved_flat()
    first = korplus.explain(problem, model, samples=500, seed=11, only="acceptability").rank_acceptability
    again = korplus.explain(problem, model, samples=500, seed=11, only="acceptability").rank_acceptability
    other = korplus.explain(problem, model, samples=500, seed=12, only="acceptability").rank_acceptability
    np.testing.assert_array_equal(first, again)
    assert not np.array_equal(first, other)


@pytest.mark.parametrize("options, words", [
    (dict(only=["weights", "everything"]), "only: no analysis is called 'everything'"),
    (dict(samples=0), "samples must lie in 1 ... 10000000"),
    (dict(margin=-1), "margin and discrimination must not be negative"),
    (dict(seed=-1), "seed must lie in 0 ... 2**64 - 1"),
])
def test_options_the_analyses_cannot_take_are_refused(options, words):
    problem, model = solved_flat()
    with pytest.raises(ValueError) as refused:
        korplus.explain(problem, model, **options)
    assert str(refused.value) == words


def test_a_model_of_another_problem_is_not_explained():
    problem, _ = solved_flat()
    other = korplus.read(EXAMPLES / "apartments.xml")
    with pytest.raises(ValueError, match="not fitted to this problem"):
        korplus.explain(problem, korplus.solve(other))

"""The type stubs editors read say what the module has: the same names, the
same parameters in the same order with the same defaults, the same
attributes and which of them can be assigned."""
import ast
import os
import re

import pytest

import korplus

STUBS = ast.parse(open(os.environ["KOR_STUBS"]).read())
STUB_CLASSES = {node.name: node for node in STUBS.body if isinstance(node, ast.ClassDef)}
STUB_FUNCTIONS = {node.name: node for node in STUBS.body if isinstance(node, ast.FunctionDef)}


def public(names):
    return {name for name in names if not name.startswith("_")}


def stub_parameters(function):
    """(name, default as text, keyword only) of each parameter but self."""
    arguments = function.args
    positional = arguments.args
    defaults = [None] * (len(positional) - len(arguments.defaults)) + list(arguments.defaults)
    listed = [(a.arg, None if d is None else ast.literal_eval(d), False) for a, d in zip(positional, defaults)]
    listed += [(a.arg, None if d is None else ast.literal_eval(d), True)
               for a, d in zip(arguments.kwonlyargs, arguments.kw_defaults)]
    return [p for p in listed if p[0] != "self"]


def module_parameters(function):
    """The same, read from the signature the module's docstring starts with."""
    signature = function.__doc__.splitlines()[0]
    inside = signature[signature.index("(") + 1:signature.rindex(")")]
    listed, keyword_only = [], False
    for part in re.split(r", (?![^\[]*\])", inside):
        if part == "*":
            keyword_only = True
            continue
        name, _, rest = part.partition(":")
        default = rest.partition(" = ")[2]
        listed.append((name, ast.literal_eval(default) if default else None, keyword_only))
    return [p for p in listed if p[0] != "self"]


def test_the_stubs_name_what_the_module_holds():
    stub_names = public(STUB_CLASSES) | public(STUB_FUNCTIONS) | {"__version__"}
    assert public(dir(korplus)) | {"__version__"} == stub_names - {"PathLike", "Alternative", "ProgressCallback"}


@pytest.mark.parametrize("name", sorted(public(STUB_FUNCTIONS)))
def test_a_function_has_the_parameters_of_its_stub(name):
    assert module_parameters(getattr(korplus, name)) == stub_parameters(STUB_FUNCTIONS[name])


@pytest.mark.parametrize("name", ["Problem", "Model", "Explanation", "Progress"])
def test_a_class_has_the_attributes_and_methods_of_its_stub(name):
    stub = STUB_CLASSES[name]
    kind = getattr(korplus, name)
    stub_members = {node.name for node in stub.body if isinstance(node, ast.FunctionDef)}
    assert public(vars(kind)) == public(stub_members)
    setters = {node.name for node in stub.body if isinstance(node, ast.FunctionDef)
               and any(isinstance(d, ast.Attribute) and d.attr == "setter" for d in node.decorator_list)}
    assigned = {member for member, value in vars(kind).items() if isinstance(value, property) and value.fset}
    assert assigned == setters
    for node in stub.body:
        member = getattr(kind, node.name, None) if isinstance(node, ast.FunctionDef) else None
        if member is not None and not isinstance(member, property) and (node.name == "__init__" or not node.name.startswith("__")):
            assert module_parameters(member) == stub_parameters(node), node.name

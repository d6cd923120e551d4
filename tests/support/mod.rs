//! Compiles fixture crates with the real rustc against the freshly built plug-in and the test copy of
//! the `nullwipe` runtime, runs them, and compares compiler diagnostics with committed files.
//!
//! Every compilation runs with the repository root as working directory and names its source by a
//! relative path, so diagnostics read `--> tests/ui/...:line:col` and need almost no normalising.
//! `BLESS=1` rewrites the expected `.stderr` files instead of comparing; review each one by hand.

#![allow(dead_code)]

use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::OnceLock;

const RUNTIME_SOURCE: &str = "tests/runtime/src/lib.rs";

pub fn repo_root() -> &'static Path {
    Path::new(env!("CARGO_MANIFEST_DIR"))
}

fn rustc() -> Command {
    let mut command = Command::new(std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into()));
    command
        .current_dir(repo_root())
        .args(["--edition", "2021", "--color", "never"]);
    command
}

/// This process's scratch directory, made once; each compilation gets a fresh subdirectory of it so
/// tests can run in parallel.
fn scratch_root() -> &'static Path {
    static ROOT: OnceLock<PathBuf> = OnceLock::new();
    ROOT.get_or_init(|| {
        let base = Path::new(env!("CARGO_TARGET_TMPDIR")).join("nullwipe-e2e");
        remove_stale_scratch(&base);
        let root = base.join(std::process::id().to_string());
        let _ = fs::remove_dir_all(&root);
        fs::create_dir_all(&root).expect("create scratch directory");
        root
    })
}

/// Scratch directories of test processes that no longer run are left over from earlier runs.
fn remove_stale_scratch(base: &Path) {
    let Ok(entries) = fs::read_dir(base) else {
        return;
    };
    for entry in entries.flatten() {
        let name = entry.file_name();
        let alive = name
            .to_str()
            .and_then(|pid| pid.parse::<u32>().ok())
            .is_some_and(|pid| Path::new("/proc").join(pid.to_string()).exists());
        if !alive {
            let _ = fs::remove_dir_all(entry.path());
        }
    }
}

fn fresh_dir(label: &str) -> PathBuf {
    static NEXT: AtomicUsize = AtomicUsize::new(0);
    let label: String = label
        .chars()
        .map(|c| if c.is_ascii_alphanumeric() { c } else { '_' })
        .collect();
    let dir = scratch_root().join(format!(
        "{}-{}",
        NEXT.fetch_add(1, Ordering::Relaxed),
        label
    ));
    fs::create_dir_all(&dir).expect("create test directory");
    dir
}

/// The runtime rlib, compiled once per test process.
pub fn runtime_rlib() -> &'static Path {
    static RLIB: OnceLock<PathBuf> = OnceLock::new();
    RLIB.get_or_init(|| {
        let out_dir = scratch_root().join("runtime");
        fs::create_dir_all(&out_dir).expect("create runtime directory");
        let output = rustc()
            .args([
                "--crate-type",
                "rlib",
                "--crate-name",
                "nullwipe",
                RUNTIME_SOURCE,
            ])
            .arg("--out-dir")
            .arg(&out_dir)
            .output()
            .expect("run rustc");
        assert_success("compiling the test runtime", &output);
        out_dir.join("libnullwipe.rlib")
    })
}

/// The plug-in builds next to the test executable (`libnullwipe_derive-*.so`), newest first.
fn plugin_builds() -> Vec<PathBuf> {
    let exe = std::env::current_exe().expect("test executable path");
    let deps = exe.parent().expect("deps directory");
    let prefix = format!("{}{}-", std::env::consts::DLL_PREFIX, "nullwipe_derive");
    let mut builds: Vec<(std::time::SystemTime, PathBuf)> = fs::read_dir(deps)
        .expect("read deps directory")
        .flatten()
        .filter(|entry| {
            let name = entry.file_name();
            let name = name.to_string_lossy();
            name.starts_with(&prefix) && name.ends_with(std::env::consts::DLL_SUFFIX)
        })
        .filter_map(|entry| Some((entry.metadata().ok()?.modified().ok()?, entry.path())))
        .collect();
    builds.sort();
    let builds: Vec<PathBuf> = builds.into_iter().rev().map(|(_, path)| path).collect();
    assert!(
        !builds.is_empty(),
        "no {prefix}*{} in {}",
        std::env::consts::DLL_SUFFIX,
        deps.display()
    );
    builds
}

/// The plug-in that cargo built for this test run: the newest build next to the test executable.
pub fn plugin() -> &'static Path {
    static PLUGIN: OnceLock<PathBuf> = OnceLock::new();
    PLUGIN.get_or_init(|| plugin_builds().swap_remove(0))
}

/// `--extern` names `name` for the crate built at `path`.
fn extern_crate(command: &mut Command, name: &str, path: &Path) {
    let mut value = std::ffi::OsString::from(format!("{name}="));
    value.push(path);
    command.arg("--extern").arg(value);
}

/// rustc, as the fixtures are compiled, with the plug-in and the test runtime as their dependencies.
pub fn rustc_with_dependencies() -> Command {
    let mut command = rustc();
    extern_crate(&mut command, "nullwipe_derive", plugin());
    extern_crate(&mut command, "nullwipe", runtime_rlib());
    command
}

fn assert_success(what: &str, output: &Output) {
    assert!(
        output.status.success(),
        "{what} failed ({}):\n--- stdout\n{}\n--- stderr\n{}",
        output.status,
        String::from_utf8_lossy(&output.stdout),
        String::from_utf8_lossy(&output.stderr),
    );
}

/// Compiles `fixture` (a path relative to the repository root) as a binary with warnings denied, so
/// any warning the generated code provokes fails too, runs it, and returns its standard output.
pub fn run_pass(fixture: &str) -> String {
    let dir = fresh_dir(fixture);
    let exe = dir.join("fixture");
    let output = rustc_with_dependencies()
        .args(["--crate-type", "bin", "-D", "warnings", fixture])
        .arg("-o")
        .arg(&exe)
        .output()
        .expect("run rustc");
    assert_success(&format!("compiling {fixture}"), &output);
    let run = Command::new(&exe).output().expect("run fixture");
    assert_success(&format!("running {fixture}"), &run);
    let _ = fs::remove_dir_all(&dir);
    String::from_utf8(run.stdout).expect("fixture output is UTF-8")
}

/// Compiles `fixture` as a library, expects rustc to reject it, and compares the normalised
/// diagnostics with the `.stderr` file beside it.
pub fn compile_fail(fixture: &str) {
    let dir = fresh_dir(fixture);
    let output = rustc_with_dependencies()
        .args(["--crate-type", "lib", fixture])
        .arg("--out-dir")
        .arg(&dir)
        .output()
        .expect("run rustc");
    assert!(
        !output.status.success(),
        "{fixture} compiled but should not have:\n{}",
        String::from_utf8_lossy(&output.stderr)
    );
    let actual = normalize(&String::from_utf8_lossy(&output.stderr), &dir);
    compare_or_bless(
        fixture,
        &Path::new(fixture).with_extension("stderr"),
        &actual,
    );
    let _ = fs::remove_dir_all(&dir);
}

/// Prints `fixture` after macro expansion, as rustc's pretty printer shows it, and compares it with
/// the `.expanded.rs` file beside it. The printer is unstable, so this asks the stable compiler for
/// it with `RUSTC_BOOTSTRAP`; its layout is fixed for one toolchain.
pub fn expand(fixture: &str) {
    let output = rustc_with_dependencies()
        .env("RUSTC_BOOTSTRAP", "1")
        .args(["--crate-type", "lib", "-Zunpretty=expanded", fixture])
        .output()
        .expect("run rustc");
    assert_success(&format!("expanding {fixture}"), &output);
    let actual = String::from_utf8(output.stdout).expect("expansion is UTF-8");
    compare_or_bless(
        fixture,
        &Path::new(fixture).with_extension("expanded.rs"),
        &actual,
    );
}

fn compare_or_bless(fixture: &str, expected_path: &Path, actual: &str) {
    let expected_path = repo_root().join(expected_path);
    if std::env::var_os("BLESS").is_some() {
        fs::write(&expected_path, actual).expect("write expected output");
        return;
    }
    let expected = fs::read_to_string(&expected_path).unwrap_or_else(|e| {
        panic!(
            "read {}: {e} (run with BLESS=1 to create it)",
            expected_path.display()
        )
    });
    if expected != actual {
        panic!(
            "output of {fixture} differs from {}:\n{}",
            expected_path.display(),
            line_diff(&expected, actual)
        );
    }
}

/// Only what varies between machines: absolute paths, line endings, trailing blanks.
fn normalize(stderr: &str, scratch: &Path) -> String {
    let root = repo_root().display().to_string();
    let mut text = stderr.replace("\r\n", "\n");
    text = text.replace(&scratch.display().to_string(), "$SCRATCH");
    text = text.replace(&format!("{root}/"), "");
    let mut lines: Vec<&str> = text.lines().map(str::trim_end).collect();
    while lines.last() == Some(&"") {
        lines.pop();
    }
    let mut out = lines.join("\n");
    out.push('\n');
    out
}

fn line_diff(expected: &str, actual: &str) -> String {
    let expected: Vec<&str> = expected.lines().collect();
    let actual: Vec<&str> = actual.lines().collect();
    let mut out = String::new();
    for i in 0..expected.len().max(actual.len()) {
        match (expected.get(i), actual.get(i)) {
            (Some(e), Some(a)) if e == a => out.push_str(&format!("   {e}\n")),
            (e, a) => {
                if let Some(e) = e {
                    out.push_str(&format!(" - {e}\n"));
                }
                if let Some(a) = a {
                    out.push_str(&format!(" + {a}\n"));
                }
            }
        }
    }
    out
}

/// The plug-in built with `--features test-probe`: the newest
/// `libnullwipe_derive-*.so` beside the test executable whose bytes name the
/// probe macros (a build without the feature may be newer).
pub fn probe_plugin() -> &'static Path {
    static PLUGIN: OnceLock<PathBuf> = OnceLock::new();
    PLUGIN.get_or_init(|| {
        let marker = b"__probe_roundtrip";
        plugin_builds()
            .into_iter()
            .find(|path| {
                let bytes = fs::read(path).unwrap_or_default();
                bytes.windows(marker.len()).any(|window| window == marker)
            })
            .expect("a plug-in build with the test probes (--features test-probe)")
    })
}

/// The outcome of compiling a source text with [`compile_source`].
pub struct Compiled {
    pub output: Output,
    pub exe: PathBuf,
}

impl Compiled {
    pub fn success(&self) -> bool {
        self.output.status.success()
    }

    pub fn stderr(&self) -> String {
        String::from_utf8_lossy(&self.output.stderr).into_owned()
    }

    /// Runs the compiled binary, which must succeed, and returns its standard output.
    pub fn run(&self) -> String {
        assert_success("compiling the source", &self.output);
        let run = Command::new(&self.exe)
            .output()
            .expect("run compiled binary");
        assert_success("running the compiled binary", &run);
        String::from_utf8(run.stdout).expect("output is UTF-8")
    }
}

/// Writes `source` to a fresh scratch directory as `src.rs` and compiles it as a binary that can use
/// the probe plug-in as `nullwipe_derive`; diagnostics name the file `.../src.rs`.
pub fn compile_source(label: &str, source: &str) -> Compiled {
    let dir = fresh_dir(label);
    let src = dir.join("src.rs");
    fs::write(&src, source).expect("write source");
    let exe = dir.join("probe");
    let mut command = rustc();
    extern_crate(&mut command, "nullwipe_derive", probe_plugin());
    let output = command
        .args(["--crate-type", "bin"])
        .arg(&src)
        .arg("-o")
        .arg(&exe)
        .output()
        .expect("run rustc");
    Compiled { output, exe }
}

/// A crate that runs the `__probe_lex!` probe on each file of `paths`.
pub fn lex_probe_source(paths: &[PathBuf]) -> String {
    let mut source = String::new();
    for path in paths {
        let path = path.to_str().expect("fixture path is UTF-8");
        assert!(
            !path.contains(['\\', '"']),
            "the probe takes a plain string literal: {path}"
        );
        source.push_str(&format!("nullwipe_derive::__probe_lex!(\"{path}\");\n"));
    }
    source.push_str("fn main() {}\n");
    source
}

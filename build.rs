//! Compiles the C++ core into a static library and links it into the plug-in.

use std::env;
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;

fn main() {
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let src_dir = root.join("cpp/src");

    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed=cpp/src");
    println!("cargo:rerun-if-changed=cpp/include");
    for var in ["CXX", "CXXFLAGS", "AR"] {
        println!("cargo:rerun-if-env-changed={var}");
    }

    let mut sources = Vec::new();
    collect_sources(&src_dir, &mut sources);
    sources.sort();

    let compiler = Compiler::from_env(&root);
    let obj_dir = out_dir.join("obj");
    let objects: Vec<PathBuf> = sources
        .iter()
        .map(|source| {
            let relative = source.strip_prefix(&src_dir).expect("source under cpp/src");
            obj_dir.join(relative).with_extension("o")
        })
        .collect();

    // Flags that differ from the last build's make every object stale.
    let stamp = obj_dir.join("flags");
    let flags = compiler.describe();
    let flags_changed = fs::read_to_string(&stamp).map_or(true, |old| old != flags);
    let mut stale: Vec<usize> = (0..sources.len())
        .filter(|&i| flags_changed || is_stale(&objects[i]))
        .collect();
    // Costliest first: the build lasts at least as long as its slowest unit,
    // so that one must not start last.
    let include_dirs = [root.join("cpp/include"), src_dir.clone()];
    stale.sort_by_cached_key(|&i| std::cmp::Reverse(estimated_cost(&sources[i], &include_dirs)));

    let failures = compile_all(&compiler, &sources, &objects, &stale);
    if !failures.is_empty() {
        for failure in &failures {
            eprintln!("{failure}");
        }
        panic!(
            "nullwipe-derive: the C++ compiler `{}` failed on {} of {} files (set CXX to a C++20 compiler)",
            compiler.program.to_string_lossy(),
            failures.len(),
            sources.len()
        );
    }

    fs::create_dir_all(&obj_dir).expect("object directory");
    fs::write(&stamp, flags).expect("write flags stamp");

    let archive = out_dir.join("libnullwipe_core.a");
    archive_objects(&archive, &objects);
    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=nullwipe_core");
    println!("cargo:rustc-link-lib=dylib=stdc++");
}

fn collect_sources(dir: &Path, sources: &mut Vec<PathBuf>) {
    let entries = fs::read_dir(dir)
        .unwrap_or_else(|e| panic!("nullwipe-derive: cannot read {}: {e}", dir.display()));
    for entry in entries {
        let path = entry.expect("directory entry").path();
        if path.is_dir() {
            collect_sources(&path, sources);
        } else if path.extension().map_or(false, |ext| ext == "cpp") {
            sources.push(path);
        }
    }
}

struct Compiler {
    program: OsString,
    args: Vec<OsString>,
}

impl Compiler {
    fn from_env(root: &Path) -> Self {
        let program = env::var_os("CXX")
            .filter(|cxx| !cxx.is_empty())
            .unwrap_or_else(|| "c++".into());
        // The core is always optimised: the plug-in runs inside every build
        // of its users, debug builds included. User flags come last so that
        // they can override ours.
        let mut args: Vec<OsString> = ["-std=c++20", "-O2", "-fPIC"]
            .iter()
            .map(OsString::from)
            .collect();
        args.push(include_flag(&root.join("cpp/include")));
        args.push(include_flag(&root.join("cpp/src")));
        if let Ok(flags) = env::var("CXXFLAGS") {
            args.extend(flags.split_whitespace().map(OsString::from));
        }
        Compiler { program, args }
    }

    fn describe(&self) -> String {
        let mut all = vec![self.program.to_string_lossy().into_owned()];
        all.extend(
            self.args
                .iter()
                .map(|arg| arg.to_string_lossy().into_owned()),
        );
        all.join("\n")
    }

    fn compile(&self, source: &Path, object: &Path) -> Result<(), String> {
        if let Some(parent) = object.parent() {
            fs::create_dir_all(parent).map_err(|e| format!("{}: {e}", parent.display()))?;
        }
        let output = Command::new(&self.program)
            .args(&self.args)
            .arg("-MMD")
            .arg("-c")
            .arg(source)
            .arg("-o")
            .arg(object)
            .output()
            .map_err(|e| {
                format!(
                    "nullwipe-derive: cannot run the C++ compiler `{}`: {e} (set CXX to a C++20 compiler)",
                    self.program.to_string_lossy()
                )
            })?;
        if output.status.success() {
            Ok(())
        } else {
            Err(format!(
                "{} failed on {} ({}):\n{}",
                self.program.to_string_lossy(),
                source.display(),
                output.status,
                String::from_utf8_lossy(&output.stderr)
            ))
        }
    }
}

/// A translation unit's compile time, estimated as the bytes of its source
/// and of the project headers it includes, at any depth: the syntax headers
/// cost more to read than many a source file costs to compile.
fn estimated_cost(source: &Path, include_dirs: &[PathBuf]) -> u64 {
    let mut seen = Vec::new();
    let mut pending = vec![source.to_path_buf()];
    let mut bytes = 0;
    while let Some(file) = pending.pop() {
        let text = match fs::read_to_string(&file) {
            Ok(text) => text,
            Err(_) => continue,
        };
        bytes += text.len() as u64;
        for line in text.lines() {
            let name = match line.trim_start().strip_prefix("#include \"") {
                Some(rest) => rest.split('"').next().unwrap_or(""),
                None => continue,
            };
            let beside = file.parent().map(|dir| dir.join(name));
            let found = beside
                .into_iter()
                .chain(include_dirs.iter().map(|dir| dir.join(name)))
                .find(|candidate| candidate.is_file());
            if let Some(header) = found {
                let header = fs::canonicalize(&header).unwrap_or(header);
                if !seen.contains(&header) {
                    seen.push(header.clone());
                    pending.push(header);
                }
            }
        }
    }
    bytes
}

fn include_flag(dir: &Path) -> OsString {
    let mut flag = OsString::from("-I");
    flag.push(dir);
    flag
}

/// Whether an object is missing or older than a file it was built from, as
/// the compiler's dependency file (`-MMD`) beside it lists them.
fn is_stale(object: &Path) -> bool {
    let built = match fs::metadata(object).and_then(|m| m.modified()) {
        Ok(built) => built,
        Err(_) => return true,
    };
    let deps = match fs::read_to_string(object.with_extension("d")) {
        Ok(deps) => deps,
        Err(_) => return true,
    };
    // `object: source header ...`, lines continued with a backslash.
    let inputs = deps.split_once(':').map_or("", |(_, inputs)| inputs);
    inputs
        .split_whitespace()
        .filter(|input| *input != "\\")
        .any(|input| {
            fs::metadata(input)
                .and_then(|m| m.modified())
                .map_or(true, |modified| modified > built)
        })
}

/// Compiles the translation units named by `stale`, as many at a time as
/// there are cores.
fn compile_all(
    compiler: &Compiler,
    sources: &[PathBuf],
    objects: &[PathBuf],
    stale: &[usize],
) -> Vec<String> {
    let next = AtomicUsize::new(0);
    let failures = Mutex::new(Vec::new());
    let workers = thread::available_parallelism()
        .map_or(1, |n| n.get())
        .min(stale.len())
        .max(1);
    thread::scope(|scope| {
        for _ in 0..workers {
            scope.spawn(|| {
                while let Some(&index) = stale.get(next.fetch_add(1, Ordering::Relaxed)) {
                    if let Err(failure) = compiler.compile(&sources[index], &objects[index]) {
                        failures.lock().expect("failure list").push(failure);
                    }
                }
            });
        }
    });
    failures.into_inner().expect("failure list")
}

fn archive_objects(archive: &Path, objects: &[PathBuf]) {
    let ar = env::var_os("AR")
        .filter(|ar| !ar.is_empty())
        .unwrap_or_else(|| "ar".into());
    // `ar` adds to an existing archive: start from nothing so that removed
    // sources do not linger.
    let _ = fs::remove_file(archive);
    let status = Command::new(&ar)
        .arg("crs")
        .arg(archive)
        .args(objects)
        .status()
        .unwrap_or_else(|e| {
            panic!(
                "nullwipe-derive: cannot run the archiver `{}`: {e} (set AR)",
                ar.to_string_lossy()
            )
        });
    assert!(
        status.success(),
        "nullwipe-derive: the archiver `{}` failed ({status})",
        ar.to_string_lossy()
    );
}

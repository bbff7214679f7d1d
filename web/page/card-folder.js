// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the effects file, and the song file beside it, in a folder the user chose or dropped.
// A folder arrives in one of three shapes (a directory handle, a dropped entry, or the flat file list
// of a folder input); each becomes the same small tree of nodes:
//   { name, isFolder, children(): Promise<node[]>, file(): Promise<File> }
// The names come from the engine (Engine.cardFiles): { effects, song, folder }, folder "ROLAND/BR0".

// Looking through a whole disk by mistake should end, not hang the page.
const MOST_FOLDERS = 5000;

function memo(load) {
  let promise = null;
  return () => (promise ??= load());
}

export function treeOfDirectoryHandle(handle) {
  if (handle.kind === 'file') {
    // The handle stays with the node: Put Snapshot Back writes through it where the browser allows.
    return { name: handle.name, isFolder: false, handle, file: () => handle.getFile() };
  }
  return {
    name: handle.name,
    isFolder: true,
    children: memo(async () => {
      const nodes = [];
      for await (const child of handle.values()) nodes.push(treeOfDirectoryHandle(child));
      return nodes;
    }),
  };
}

function readAllEntries(reader) {
  return new Promise((resolve, reject) => {
    const entries = [];
    const next = () =>
      reader.readEntries((batch) => {
        if (batch.length === 0) {
          resolve(entries);
        } else {
          entries.push(...batch);
          next();
        }
      }, reject);
    next();
  });
}

export function treeOfEntry(entry) {
  if (!entry.isDirectory) {
    return {
      name: entry.name,
      isFolder: false,
      file: () => new Promise((resolve, reject) => entry.file(resolve, reject)),
    };
  }
  return {
    name: entry.name,
    isFolder: true,
    children: memo(async () => (await readAllEntries(entry.createReader())).map(treeOfEntry)),
  };
}

// The files of <input type="file" webkitdirectory>: each names its path below the chosen folder's
// parent in webkitRelativePath, "Card/ROLAND/BR0/Effects3.br1".
export function treeOfFileList(files) {
  const folder = (name) => ({ name, isFolder: true, entries: new Map() });
  let root = null;
  for (const file of files) {
    const parts = file.webkitRelativePath ? file.webkitRelativePath.split('/') : [file.name];
    if (parts.length < 2) continue;
    root ??= folder(parts[0]);
    let node = root;
    for (const part of parts.slice(1, -1)) {
      if (!node.entries.has(part)) node.entries.set(part, folder(part));
      node = node.entries.get(part);
    }
    node.entries.set(parts.at(-1), { name: parts.at(-1), isFolder: false, file: async () => file });
  }
  const finish = (node) => {
    if (!node.isFolder) return node;
    const nodes = [...node.entries.values()].map(finish);
    return { name: node.name, isFolder: true, children: async () => nodes };
  };
  return root ? finish(root) : null;
}

function isEffectsName(names, name) {
  return name.toLowerCase() === names.effects.toLowerCase();
}

// The song file beside the effects file: that exact name, else one that matches it in any letter case.
function songAmong(names, nodes) {
  return (
    nodes.find((n) => !n.isFolder && n.name === names.song) ??
    nodes.find((n) => !n.isFolder && n.name.toUpperCase() === names.song.toUpperCase()) ??
    null
  );
}

// A folder below the chosen one that the browser cannot list (a system folder on a card that Windows
// formatted, say) holds nothing to look through.
async function childrenOf(folder) {
  try {
    return await folder.children();
  } catch {
    return [];
  }
}

async function effectsIn(names, folder) {
  const nodes = await childrenOf(folder);
  const effects = nodes.find((n) => !n.isFolder && isEffectsName(names, n.name));
  return effects ? { effects, song: songAmong(names, nodes), folder: folder.name } : null;
}

async function childFolder(folder, name) {
  return (await childrenOf(folder)).find((n) => n.isFolder && n.name.toLowerCase() === name) ?? null;
}

// The chosen folder itself, then its card folder (ROLAND/BR0), then every folder below, the shallowest first.
// Returns { effects, song, folder, place } (nodes, the name of the folder that holds the effects file
// and its folders' names from the chosen one, apart by "/"), null when there is none,
// { cards: [found, ...] } when folders below hold more than one, { tooLarge: true }, or
// { unreadable: reason } when the chosen folder itself cannot be listed.
export async function findCardFiles(names, root) {
  try {
    await root.children();
  } catch (error) {
    return { unreadable: error?.message ?? '' };
  }
  const placed = (found, path) => found && { ...found, place: path.join('/') };
  const inRoot = placed(await effectsIn(names, root), [root.name]);
  if (inRoot) return inRoot;
  // The card folder, each of its names in any letter case.
  let br0 = root;
  const cardPath = [root.name];
  for (const name of names.folder.toLowerCase().split('/')) {
    br0 = br0 && (await childFolder(br0, name));
    if (br0) cardPath.push(br0.name);
  }
  if (br0) {
    const inBr0 = placed(await effectsIn(names, br0), cardPath);
    if (inBr0) return inBr0;
  }
  // Every card below is found, so that the user can choose among them; the folders below a card's
  // own are its songs, not further cards.
  const cards = [];
  const queue = [{ folder: root, path: [root.name] }];
  let looked = 0;
  while (queue.length > 0) {
    const { folder, path } = queue.shift();
    if (++looked > MOST_FOLDERS) {
      if (cards.length > 0) break;
      return { tooLarge: true };
    }
    if (folder !== root && folder !== br0) {
      const found = placed(await effectsIn(names, folder), path);
      if (found) {
        cards.push(found);
        continue;
      }
    }
    const children = (await childrenOf(folder)).filter((n) => n.isFolder);
    children.sort((a, b) => a.name.localeCompare(b.name));
    queue.push(...children.map((child) => ({ folder: child, path: [...path, child.name] })));
  }
  if (cards.length > 1) return { cards };
  return cards[0] ?? null;
}

// Chosen files, not a folder: the one named Effects3.br1 (any letter case), or the only file chosen
// when it is not the song file; the song file when it was chosen too.
export function cardFilesAmong(names, files) {
  const nodes = [...files].map((file) => ({ name: file.name, isFolder: false, file: async () => file }));
  const song = songAmong(names, nodes);
  const effects =
    nodes.find((n) => isEffectsName(names, n.name)) ?? (nodes.length === 1 && nodes[0] !== song ? nodes[0] : null);
  return effects ? { effects, song: song === effects ? null : song, folder: null } : null;
}

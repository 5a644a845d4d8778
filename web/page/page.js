// The configurator as a page: the controls made from the window table the module exports, every
// reading and showing rule done by the module (the same core as the desktop window), the files through
// the browser's pickers or a download, the messages to the controller over WebHID.
"use strict";

const Controller = { vendorId: 0x0912, productId: 0xa077 };
const StatusTime = 5000; // ms the status picture stays after a send
const PagesWithTahoma = new Set(["Tab_ChanelT"]);
// The side panel after every page's own walk, as in the window.
const SidePanelWalk = ["Button3", "Button4", "Button5", "RadioButton1", "RadioButton2"];

let lirv = null; // the module
let table = null; // {tabs, controls}
let currentTab = 0;
let shownStage = 0; // the take-off stage ComboBox19 shows
let fileName = "config.lcfg";
let statusTimer = 0;
let stageDroppedFrom = -1; // the stage on show when the stage list was opened, else -1

const $ = (id) => document.getElementById(id);

// ---- the controls -------------------------------------------------------------------------------

function place(element, row, height) {
  element.style.left = row.x + "px";
  element.style.top = row.y + "px";
  element.style.width = row.w + "px";
  element.style.height = (height ?? row.h) + "px";
}

// The caption row a control is named by: the nearest unnamed caption before it on its page with its
// caption; a check box under it shows no text of its own.
function findCaption(rows, index) {
  const row = rows[index];
  if (!row.caption) return -1;
  for (let i = index - 1; i >= 0 && rows[i].tab === row.tab; --i)
    if (rows[i].kind === "label" && !rows[i].name && rows[i].caption === row.caption) return i;
  return -1;
}

function makeControl(row, index, captionFor) {
  const tabindex = row.tabOrder >= 0 ? String(row.tabOrder + 1) : "-1";
  let element;
  switch (row.kind) {
    case "panel":
      element = document.createElement("div");
      element.className = "panel";
      place(element, row);
      break;
    case "label":
      element = document.createElement(captionFor.has(index) ? "label" : "span");
      element.className = "label" + (row.alignment !== "left" ? " " + row.alignment : "");
      element.textContent = row.caption;
      if (captionFor.has(index)) element.htmlFor = captionFor.get(index);
      place(element, row);
      break;
    case "edit":
      element = document.createElement("input");
      element.type = row.secret ? "password" : "text";
      if (row.maxLength > 0) element.maxLength = row.maxLength;
      element.autocomplete = "off";
      element.spellcheck = false;
      place(element, row, 24);
      break;
    case "list":
    case "typedList":
      element = document.createElement("select");
      for (const item of row.items) element.add(new Option(item));
      place(element, row, 25);
      break;
    case "check": {
      element = document.createElement("label");
      element.className = "check";
      const box = document.createElement("input");
      box.type = "checkbox";
      box.id = row.name;
      box.tabIndex = Number(tabindex);
      element.append(box);
      // Under a heading of its own caption the box has no text: the heading is its label then.
      if (!row.hasHeading) element.append(row.caption);
      place(element, row, 24);
      if (row.hint) element.title = row.hint;
      return element;
    }
    case "button":
      element = document.createElement("button");
      element.type = "button";
      element.textContent = row.caption;
      place(element, row);
      break;
  }
  if (row.name) element.id = row.name;
  if (row.hint) element.title = row.hint;
  if (row.kind !== "panel" && row.kind !== "label") element.tabIndex = Number(tabindex);
  return element;
}

function buildPages() {
  const rows = table.controls;
  const pages = $("PageControl1");
  const parents = new Map();
  table.tabs.forEach((tab, i) => {
    const page = document.createElement("div");
    page.id = tab.name;
    page.className = "page" + (PagesWithTahoma.has(tab.name) ? " tahoma" : "");
    page.setAttribute("role", "tabpanel");
    page.setAttribute("aria-labelledby", "TabButton" + i);
    page.hidden = i !== 0;
    pages.append(page);
    parents.set(tab.name, page);
  });
  // Which caption names which control: a caption names the first control after it that carries it.
  const captionFor = new Map();
  const namedBy = new Map();
  rows.forEach((row, i) => {
    if (!row.name || row.kind === "label" || row.kind === "panel" || row.kind === "button") return;
    const caption = findCaption(rows, i);
    if (caption >= 0 && !captionFor.has(caption)) {
      captionFor.set(caption, row.name);
      namedBy.set(i, caption);
      if (row.kind === "check") row.hasHeading = caption === i - 1;
    }
  });
  rows.forEach((row, i) => {
    const element = makeControl(row, i, captionFor);
    parents.get(row.parent).append(element);
    if (row.kind === "panel") parents.set(row.name, element);
    // A control no caption beside it names gets a label of its own, read by screen readers only.
    const labelled = namedBy.has(i) || row.kind === "check" || row.kind === "button";
    if (row.name && !labelled && row.kind !== "label" && row.kind !== "panel") {
      const label = document.createElement("label");
      label.className = "hidden-label";
      label.htmlFor = row.name;
      label.textContent = row.accessibleName || row.caption || row.name;
      element.after(label);
    } else if (row.accessibleName && row.kind !== "label" && row.kind !== "panel") {
      (row.kind === "check" ? element.querySelector("input") : element).setAttribute("aria-label", row.accessibleName);
    }
  });
}

function buildTabBar() {
  const bar = $("TabBar");
  const rows = [[0, 5], [5, 9]];
  const measure = document.createElement("canvas").getContext("2d");
  measure.font = "bold 15px 'Times New Roman', 'Liberation Serif', serif";
  rows.forEach(([from, to], r) => {
    let x = 2;
    for (let i = from; i < to; ++i) {
      const button = document.createElement("button");
      button.type = "button";
      button.id = "TabButton" + i;
      button.setAttribute("role", "tab");
      button.setAttribute("aria-controls", table.tabs[i].name);
      button.setAttribute("aria-selected", i === 0 ? "true" : "false");
      // Only the tab on show is a stop of the Tab walk, after the side panel; arrows choose another.
      button.tabIndex = i === 0 ? 0 : -1;
      button.textContent = table.tabs[i].caption;
      const width = Math.ceil(measure.measureText(button.textContent).width) + 16;
      button.style.left = x + "px";
      button.style.top = 2 + r * 25 + "px";
      button.style.width = width + "px";
      x += width + 2;
      // A tab button takes no focus: the control that had it keeps it, as in the window.
      button.addEventListener("mousedown", (event) => event.preventDefault());
      button.addEventListener("click", () => showTab(i));
      button.addEventListener("keydown", (event) => {
        const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
        const to = event.key === "Home" ? 0 : event.key === "End" ? table.tabs.length - 1 : null;
        if (step === undefined && to === null) return;
        event.preventDefault();
        showTab(to ?? (currentTab + step + table.tabs.length) % table.tabs.length);
        $("TabButton" + currentTab).focus();
      });
      bar.append(button);
    }
  });
}

// ---- values between the controls and the module ---------------------------------------------------

const rowsByName = new Map();

// What every control holds, keyed by name, as the module reads a form.
function formValues() {
  const values = {};
  for (const row of table.controls) {
    if (!row.name) continue;
    const element = $(row.name);
    switch (row.kind) {
      case "edit":
        values[row.name] = { text: element.value };
        break;
      case "list":
      case "typedList":
        // The item's words as the table has them: an option's text collapses runs of blanks.
        values[row.name] = {
          text: element.selectedIndex >= 0 ? row.items[element.selectedIndex] ?? "" : "",
          position: element.selectedIndex,
        };
        break;
      case "check":
        values[row.name] = { checked: element.checked };
        break;
      case "label":
        values[row.name] = { text: element.textContent };
        break;
    }
  }
  return values;
}

// Puts what the module answered into the controls.
function applyValues(values) {
  for (const [name, value] of Object.entries(values)) {
    const element = $(name);
    if (!element) continue;
    // A caption of the side panel (Label118) is no row of the pages' table.
    const kind = rowsByName.get(name)?.kind ?? "label";
    switch (kind) {
      case "edit":
        element.value = value.text;
        break;
      case "list":
      case "typedList":
        element.selectedIndex = value.position;
        break;
      case "check":
        element.checked = value.checked;
        break;
      case "label":
        element.textContent = value.text;
        break;
    }
    if (value.enabled !== undefined) element.disabled = !value.enabled;
    if (value.hint !== undefined) element.title = value.hint;
  }
}

// ---- the tabs, the words and a refusal -------------------------------------------------------------

function showTab(index) {
  if (index === currentTab) return;
  $(table.tabs[currentTab].name).hidden = true;
  $("TabButton" + currentTab).setAttribute("aria-selected", "false");
  $("TabButton" + currentTab).tabIndex = -1;
  currentTab = index;
  $(table.tabs[index].name).hidden = false;
  $("TabButton" + index).setAttribute("aria-selected", "true");
  $("TabButton" + index).tabIndex = 0;
  // The stop page names the additional places as typed on the channels page.
  if (table.tabs[index].name === "Tab_FStop") applyValues(lirv.stopTabCaptions(formValues()));
}

function say(words) {
  $("Alert").textContent = words;
}

function clearWords() {
  $("Alert").textContent = "";
}

// A control refused: its tab to the front (its stage on the take-off page), the control focused, why
// in words.
function report(refusal) {
  if (refusal.tab >= 0) showTab(refusal.tab);
  if (refusal.stage >= 0 && refusal.stage !== shownStage) showStage(refusal.stage);
  const element = refusal.control ? $(refusal.control) : null;
  if (element) element.focus();
  say(refusal.words);
}

function showStage(stage) {
  shownStage = stage;
  applyValues(lirv.showRecord(stage));
  $("ComboBox19").selectedIndex = stage;
}

function showRecord() {
  applyValues(lirv.showRecord(shownStage));
}

// ---- Open and Save ---------------------------------------------------------------------------------

// Whether the page still holds what was last opened or saved, told by what the controls that show the
// record hold (typing a value and typing the old one back is no change) and, for the stages the
// take-off page does not show, by the record, where the stage list put them.
const UnnamedFile = "Без имени";
let documentName = UnnamedFile;
let takenState = "";
let recordControls = [];

function documentState() {
  const values = formValues();
  const shown = recordControls.map((name) => JSON.stringify(values[name]));
  return shown.join("|") + "|" + lirv.recordBytes().join(",");
}

function took(name) {
  documentName = name;
  takenState = documentState();
}

// Before changes not saved would be lost: the person saves them, lets them go, or stays.
async function mayDropChanges() {
  if (documentState() === takenState) return true;
  const dialog = $("SaveChanges");
  $("SaveChangesQuestion").textContent = "Сохранить изменения в \"" + documentName + "\"?";
  dialog.returnValue = "cancel";
  dialog.showModal();
  await new Promise((resolve) => dialog.addEventListener("close", resolve, { once: true }));
  if (dialog.returnValue === "discard") return true;
  if (dialog.returnValue !== "save") return false;
  await saveCommand();
  return documentState() === takenState;
}

const FileTypes = [{ description: "Конфигурация ЛИРВ", accept: { "application/x-lirv-config": [".lcfg"] } }];

// A file larger than the desktop reads is not opened, and the record stays as it was.
async function openFile(file) {
  if (file.size > lirv.maxInputBytes) {
    say("Файл «" + file.name + "» не открыт: он больше 64 МиБ, а файл конфигурации занимает " +
        lirv.fileSize + " байта.");
    return;
  }
  openBytes(new Uint8Array(await file.arrayBuffer()), file.name);
}

function openBytes(bytes, name) {
  lirv.openFile(bytes);
  fileName = name;
  // The file's defaults show stage 1, as after start.
  showStage(0);
  clearWords();
  took(name);
}

async function openCommand() {
  if (!(await mayDropChanges())) return;
  if (window.showOpenFilePicker) {
    let handles;
    try {
      handles = await window.showOpenFilePicker({ types: FileTypes, multiple: false });
    } catch (error) {
      if (error.name !== "AbortError") say("Файл не открыт: " + error.message);
      return;
    }
    await openFile(await handles[0].getFile());
  } else {
    $("OpenFileInput").click();
  }
}

async function openFromInput() {
  const input = $("OpenFileInput");
  const file = input.files[0];
  if (file) await openFile(file);
  input.value = ""; // the same file chosen again opens again

}

async function saveCommand() {
  const result = lirv.saveFile(formValues(), shownStage);
  if (!result.ok) {
    report(result.refusal);
    return;
  }
  clearWords();
  applyValues(result.corrections);
  showRecord();
  const bytes = result.bytes;
  if (window.showSaveFilePicker) {
    let handle;
    try {
      handle = await window.showSaveFilePicker({ suggestedName: fileName, types: FileTypes });
    } catch (error) {
      if (error.name !== "AbortError") say("Файл не записан: " + error.message);
      return;
    }
    try {
      const writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      fileName = handle.name || fileName;
      took(fileName);
    } catch (error) {
      say("Файл «" + handle.name + "» не записан: " + error.message);
    }
  } else {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = fileName;
    document.body.append(link);
    link.click();
    link.remove();
    took(fileName);
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
}

// ---- Send ------------------------------------------------------------------------------------------

const SendWords = {
  noWebHid:
    "Этот браузер не умеет работать с устройствами USB HID (WebHID). Отправить настройки можно из Chrome, " +
    "Edge или Opera либо программой для компьютера. Открыть и сохранить файл можно и здесь.",
  noDevice: "Контроллер не выбран: нажмите «Отправить» и выберите контроллер ЛИРВ в окне браузера.",
  notOpened: (reason) =>
    "Контроллер не открылся (" + reason + "). На Linux браузеру нужен доступ к устройству: установите " +
    "правило udev (файл 60-lirv-controller.rules из пакета программы или по ссылке в справке ниже) командой " +
    "«sudo install -m 644 60-lirv-controller.rules /usr/lib/udev/rules.d/ && sudo udevadm control --reload " +
    "&& sudo udevadm trigger» и подключите контроллер заново.",
  refused: (failed, sent) =>
    "Контроллер не принял " + (failed.length === 1 ? "сообщение " : "сообщения ") +
    failed.map((f) => "№" + f.ordinal + " (номер " + f.number + ")").join(", ") + " из " + sent + ".",
  sent: (sent) => "Отправлено сообщений: " + sent + ".",
};

function showStatus(ok, words) {
  const image = $("Image1");
  image.src = ok ? "status-ok.svg" : "status-failed.svg";
  image.alt = ok ? "Отправлено" : "Не отправлено";
  image.hidden = false;
  $("SendStatus").textContent = words;
  // A running timer is left alone: the picture goes 5 s after the first of close sends.
  if (!statusTimer)
    statusTimer = setTimeout(() => {
      statusTimer = 0;
      image.hidden = true;
      image.removeAttribute("src");
      image.alt = "";
      $("SendStatus").textContent = "";
    }, StatusTime);
}

function isController(device) {
  return device.vendorId === Controller.vendorId && device.productId === Controller.productId;
}

// A controller granted before is used again; the chooser only when there is none.
async function chooseController() {
  const granted = (await navigator.hid.getDevices()).filter(isController);
  if (granted.length) return granted[0];
  const chosen = await navigator.hid.requestDevice({ filters: [Controller] });
  return chosen.find(isController) ?? null;
}

let sending = false; // while a send runs another is not taken, as the window blocks during its Send

async function sendCommand() {
  if (sending) return;
  sending = true;
  try {
    await sendAll();
  } finally {
    sending = false;
  }
}

async function sendAll() {
  const plan = lirv.planSend(
    formValues(), shownStage, $("RadioButton1").checked, currentTab, $("CheckBox1").checked);
  if (!plan.ok) {
    report(plan.refusal);
    return;
  }
  clearWords();
  $("Image1").hidden = true;
  applyValues(plan.corrections);
  showRecord();
  const size = lirv.messageSize;
  const count = plan.bytes.length / size;
  if (!("hid" in navigator)) {
    showStatus(false, SendWords.noWebHid);
    say(SendWords.noWebHid);
    return;
  }
  let device;
  try {
    device = await chooseController();
  } catch (error) {
    device = null;
  }
  if (!device) {
    showStatus(false, SendWords.noDevice);
    say(SendWords.noDevice);
    return;
  }
  try {
    if (!device.opened) await device.open();
  } catch (error) {
    const words = SendWords.notOpened(error.message);
    showStatus(false, words);
    say(words);
    return;
  }
  // Every message is offered in turn; a refused one does not stop the others.
  const failed = [];
  for (let i = 0; i < count; ++i) {
    const message = plan.bytes.slice(i * size, (i + 1) * size);
    try {
      await device.sendFeatureReport(0, message);
    } catch (error) {
      failed.push({ ordinal: i + 1, number: message[1] | (message[2] << 8), label: plan.labels[i] });
    }
  }
  try {
    await device.close();
  } catch (error) {
    // closing a device that went away changes nothing of the outcome
  }
  if (failed.length) {
    const words = SendWords.refused(failed, count);
    showStatus(false, words);
    say(words);
  } else {
    showStatus(true, SendWords.sent(count));
  }
}

// ---- presence: the browser's connect and disconnect events, no polling ------------------------------

async function watchController() {
  const label = $("LabelPresence");
  if (!("hid" in navigator)) {
    label.textContent = "нет WebHID в браузере";
    return;
  }
  const present = new Set((await navigator.hid.getDevices()).filter(isController));
  const show = () => (label.textContent = present.size ? "подключён" : "не подключён");
  navigator.hid.addEventListener("connect", (event) => {
    if (isController(event.device)) present.add(event.device);
    show();
  });
  navigator.hid.addEventListener("disconnect", (event) => {
    present.delete(event.device);
    show();
  });
  show();
}

// ---- the dependent controls ------------------------------------------------------------------------

function wire() {
  const on = (name, type, handler) => $(name).addEventListener(type, handler);
  // What a handler could not do is said in words, as the window's message box says it.
  const guard = (handler) => (event) => {
    const fail = (error) => say(String(error?.message ?? error));
    try {
      const running = handler(event);
      if (running && running.catch) running.catch(fail);
    } catch (error) {
      fail(error);
    }
  };

  // The two radio buttons are one choice but two stops of the Tab walk, as in the window.
  on("RadioButton1", "change", () => ($("RadioButton2").checked = !$("RadioButton1").checked));
  on("RadioButton2", "change", () => ($("RadioButton1").checked = !$("RadioButton2").checked));

  on("Button3", "click", guard(openCommand));
  on("Button4", "click", guard(saveCommand));
  on("Button5", "click", guard(sendCommand));
  on("OpenFileInput", "change", guard(openFromInput));

  // Opening the stage list stores the stage on show; choosing shows the one chosen.
  const stageList = $("ComboBox19");
  stageList.addEventListener("mousedown", guard(() => {
    stageDroppedFrom = shownStage;
    const reading = lirv.stageListOpening(formValues(), shownStage);
    if (!reading.ok) report(reading.refusal);
  }));
  stageList.addEventListener("change", guard(() => {
    const selected = stageList.selectedIndex;
    const stepped = stageDroppedFrom < 0 ? shownStage : -1;
    const reading = lirv.stageSelected(formValues(), stepped, stageDroppedFrom, selected);
    stageDroppedFrom = -1;
    applyValues(reading.corrections);
    if (!reading.ok) {
      report(reading.refusal);
      return;
    }
    shownStage = stageList.selectedIndex;
  }));
  stageList.addEventListener("blur", () => (stageDroppedFrom = -1));

  on("ComboBox23", "change", guard(() => applyValues(lirv.endConditionChosen(formValues(), shownStage))));
  on("ComboBox25", "change", guard(() => applyValues(lirv.heaterLevelChosen(formValues()))));
  for (const name of ["ComboBox27", "ComboBox37", "ComboBox38"])
    on(name, "change", guard(() => applyValues(lirv.outputTypeChosen(formValues(), 0))));
  on("ComboBox29", "change", guard(() => applyValues(lirv.outputTypeChosen(formValues(), 1))));
  on("ComboBox35", "change", guard(() => {
    const reading = lirv.pidSourceChosen(formValues());
    if (!reading.ok) report(reading.refusal);
    else applyValues(reading.corrections);
  }));
  for (const name of ["ComboBox26", "ComboBox28"])
    on(name, "mouseenter", guard(() => applyValues(lirv.outputChannelHint(formValues(), name))));
  on("CheckBox1", "change", guard(() => applyValues(lirv.voltmeterCaption(formValues()))));

  // The calculators and the identifier reset.
  const calculate = (top, at512) => guard(() => {
    const outcome = lirv.calculate(formValues(), top, at512);
    applyValues(outcome.changes);
    if (outcome.failed) {
      $(outcome.failed).focus();
      say(outcome.words);
    } else if (outcome.error) {
      say(outcome.error);
    } else {
      clearWords();
    }
  });
  on("Button7", "click", calculate("Edit41", "Edit42"));
  on("Button8", "click", calculate("Edit45", "Edit46"));
  on("Button1", "click", guard(() => applyValues(lirv.calcStartTexts())));
  on("Button6", "click", guard(() => applyValues(lirv.resetSensorIds(formValues()))));

  // The keys every desktop program opens and saves with.
  document.addEventListener("keydown", (event) => {
    if (!event.ctrlKey || event.altKey) return;
    const key = event.key.toLowerCase();
    if (key === "o" || key === "щ") {
      event.preventDefault();
      $("Button3").click();
    } else if (key === "s" || key === "ы") {
      event.preventDefault();
      $("Button4").click();
    }
  });
}

// ---- start -----------------------------------------------------------------------------------------

async function start() {
  lirv = await LirvModule();
  table = JSON.parse(lirv.windowTable());
  for (const row of table.controls) if (row.name) rowsByName.set(row.name, row);
  buildTabBar();
  buildPages();
  // The side panel after every page's walk.
  SidePanelWalk.forEach((name, i) => ($(name).tabIndex = 200 + i));
  wire();
  lirv.startRecord();
  recordControls = Object.keys(lirv.showRecord(0)).filter((name) => rowsByName.get(name)?.kind !== "label");
  showStage(0);
  applyValues(lirv.calcStartTexts());
  took(UnnamedFile);
  // Leaving or closing the page with changes not saved: the browser asks first.
  window.addEventListener("beforeunload", (event) => {
    if (documentState() === takenState) return;
    event.preventDefault();
    event.returnValue = "";
  });
  $("Form1").removeAttribute("aria-busy");
  document.documentElement.dataset.ready = "true";
  performance.mark("lirv-ready"); // what the start-up benchmark reads
  watchController();
  // A .lcfg file opened with the installed page opens as Open would open it.
  if ("launchQueue" in window)
    window.launchQueue.setConsumer(async (launch) => {
      if (!launch.files || !launch.files.length) return;
      await openFile(await launch.files[0].getFile());
    });
  if ("serviceWorker" in navigator && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch(() => {});
}

start().catch((error) => say("Страница не запустилась: " + error.message));

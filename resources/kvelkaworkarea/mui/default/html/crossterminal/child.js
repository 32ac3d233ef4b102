// The child view beside the panel: the tabs of the work area that the panel's page handed over. The view is shown
// again for each area, so the page reads its data on load and on every show.
'use strict';

const $ = id => document.getElementById(id);
const el = kvelka.element;
let current = {workAreaId: '', tags: []};

function call(method, params) {
    return kvelka.call(method, params);
}

function render(data) {
    current = {
        workAreaId: data && data.workAreaId ? String(data.workAreaId) : '',
        name: data && data.name ? String(data.name) : '',
        tags: data && Array.isArray(data.tags) ? data.tags : [],
    };
    kvelka.setText($('title'), current.name || 'Tabs');
    $('title').title = current.name;
    $('mark').style.setProperty('--mark', data && data.customColor ? String(data.customColor) : 'var(--text-faint)');
    const list = $('tabs');
    list.replaceChildren();
    if (current.tags.length === 0) {
        list.append(el('li', {className: 'empty-state'},
            el('div', {className: 'title', text: 'No tabs'}),
            el('div', {className: 'muted', text: 'Documents opened in this work area gather here.'})));
        return;
    }
    current.tags.forEach((tag, index) => list.append(renderTag(tag, index)));
}

function renderTag(tag, index) {
    const close = el('button', {
        className: 'ghost icon danger', text: '×', title: 'Close this tab (Del)',
        attrs: {'aria-label': 'Close this tab (Del)', tabindex: -1},
        on: {click: event => { event.stopPropagation(); closeTag(tag); }},
    });
    return el('li', {
        className: 'item tab-row' + (tag.isActive ? ' active' : ''),
        attrs: {tabindex: 0, role: 'button', 'aria-label': tag.name || ''},
        dataset: {id: tag.tagId},
        title: tag.name,
        on: {
            click: () => openTag(tag),
            keydown: event => onKey(event, tag, index),
        },
    }, el('span', {className: 'suffix', text: tag.suffix && !tag.pluginIcon ? tag.suffix : 'tab', attrs: {'aria-hidden': 'true'}}),
    el('div', {className: 'text'},
        el('div', {className: 'title', text: tag.name}),
        tag.path ? el('div', {className: 'subtitle', text: tag.path, title: tag.path}) : null),
    el('div', {className: 'actions'}, close));
}

function openTag(tag) {
    call('openTag', {workAreaId: current.workAreaId, tagId: tag.tagId});
}

function closeTag(tag) {
    call('closeTag', {workAreaId: current.workAreaId, tagId: tag.tagId}).then(answer => {
        if (!answer || answer.result !== true)
            return;
        current.tags = current.tags.filter(other => other.tagId !== tag.tagId);
        render(current);
    });
}

function onKey(event, tag, index) {
    const rows = $('tabs').children;
    if (event.key === 'Enter' || event.key === ' ')
        openTag(tag);
    else if (event.key === 'Delete')
        closeTag(tag);
    else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        const next = rows[index + (event.key === 'ArrowDown' ? 1 : -1)];
        if (next)
            next.focus();
    } else
        return;
    event.preventDefault();
}

function load() {
    return call('getData').then(answer => render(answer && answer.data));
}

document.addEventListener('keydown', event => {
    if (event.key === 'Escape') {
        call('closeWidget');
        event.preventDefault();
    }
});
$('close').addEventListener('click', () => call('closeWidget'));
// The view belongs to the row of the panel under the pointer: a pointer that leaves it is done with it.
document.documentElement.addEventListener('mouseleave', () => call('closeWidget'));
kvelka.on('crossterminal.subwidget.event.show', load);

kvelka.ready.then(() => {
    call('setPageReady');
    return load();
});
